/*
 * Gathers code blocks for one highlighting call and remembers language guesses, in two bounded
 * caches that the whole process shares. Blocks arrive through pool_code_block and wait until
 * colour_ahead copies them out, empties the pool and passes them with the current document's
 * blocks to hand_ahead. There block_language settles each language, consulting the guess cache
 * only when the info string is empty, and libtintara receives all the fragments.
 */
#include "extensions/code_block_batch.hpp"

#include "extensions/code_block_language.hpp"
#include "platform/bounded_cache.hpp"
#include "tintara/tintara.h"

#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace sorvane::extensions {

namespace {

// Bounds of what is remembered between renders: guesses, and pooled blocks.
constexpr std::size_t kGuessMemoryBound = 16u << 20;
constexpr std::size_t kPoolMemoryBound = 64u << 20;

struct CodeBlock {
  std::string info;
  std::string code;
};

// Blocks by info string and code; the oldest go first when the pool is full.
using Pool = platform::BoundedCache<std::pair<std::string, std::string>, bool>;

Pool &pool() {
  static Pool *instance = new Pool(kPoolMemoryBound);  // lives until the process ends
  return *instance;
}

using GuessKey = std::tuple<std::uint32_t, std::string, std::string>;  // mode, magic database, code
using Guesses = platform::BoundedCache<GuessKey, std::string>;

Guesses &guesses() {
  static Guesses *instance = new Guesses(kGuessMemoryBound);  // lives until the process ends
  return *instance;
}

bool guesses_for(std::uint32_t mode) {
  return static_cast<GuessMode>(mode) == GuessMode::magic || static_cast<GuessMode>(mode) == GuessMode::detector;
}

}  // namespace

std::string block_language(const char *info, const char *code, const syntax_highlight_settings &settings) {
  info = info != nullptr ? info : "";
  code = code != nullptr ? code : "";
  // A given info string, or a mode that makes no guess, bypasses the cache.
  if (*info != '\0' || !guesses_for(settings.guess_language)) {
    return code_block_language(info, code, settings.guess_language, settings.magic_database);
  }
  // Mode and database belong to the key because the same code can be guessed differently under
  // other settings.
  GuessKey key{settings.guess_language, settings.magic_database != nullptr ? settings.magic_database : "", code};
  Guesses &known = guesses();
  if (const std::string *found = known.find(key)) return *found;
  std::string language = code_block_language(info, code, settings.guess_language, settings.magic_database);
  // Measured before the key is moved from. With no database, 300 bytes of code and the guess
  // "python" count as 306. An empty guess is stored too, so a fruitless detection is not repeated
  // while it is remembered.
  const std::size_t size = std::get<1>(key).size() + std::get<2>(key).size() + language.size();
  known.put(std::move(key), language, size);
  return language;
}

namespace {

void hand_ahead(const std::vector<cmark_node *> &blocks, const std::vector<CodeBlock> &pooled,
                const syntax_highlight_settings &settings) {
  std::vector<std::string> languages;
  std::vector<HFragment> fragments;
  languages.reserve(blocks.size() + pooled.size());
  fragments.reserve(blocks.size() + pooled.size());
  for (cmark_node *node : blocks) {
    const char *code = cmark_node_get_literal(node);
    languages.push_back(block_language(cmark_node_get_fence_info(node), code, settings));
    fragments.push_back({code != nullptr ? code : "", nullptr});
  }
  for (const CodeBlock &block : pooled) {
    languages.push_back(block_language(block.info.c_str(), block.code.c_str(), settings));
    fragments.push_back({block.code.c_str(), nullptr});
  }
  // Pointers are taken once the list is complete: a short string may keep its characters inside
  // itself, so moving it would leave them dangling.
  for (std::size_t i = 0; i < fragments.size(); ++i) fragments[i].language = languages[i].c_str();
  highlight_prepare_fragments(fragments.data(), fragments.size());
}

}  // namespace

void colour_ahead(const std::vector<cmark_node *> &blocks, const syntax_highlight_settings &settings) {
  try {
    std::vector<CodeBlock> pooled;
    pool().for_each([&](const std::pair<std::string, std::string> &block, bool) {
      pooled.push_back({block.first, block.second});
    });
    // The copies in pooled own the texts by now, and the fragments will point at those, not at the
    // pool.
    pool().clear();
    hand_ahead(blocks, pooled, settings);
  } catch (const std::exception &) {
    // Out of memory, say: every block is then formatted on its own as it is rendered.
    pool().clear();
  }
}

bool code_blocks_pooled() { return !pool().empty(); }

// Null texts are stored as empty ones. Equal blocks share one key, and the value true carries no
// information.
void pool_code_block(const char *info, const char *code) {
  std::pair<std::string, std::string> block{info != nullptr ? info : "", code != nullptr ? code : ""};
  const std::size_t size = block.first.size() + block.second.size();
  pool().put(std::move(block), true, size);
}

}  // namespace sorvane::extensions
