#include "rendering/code_block_pool.hpp"

#include "extensions/block_walk.hpp"
#include "extensions/cmark_owners.hpp"
#include "extensions/registration.h"
#include "extensions/syntax_highlight.h"
#include "platform/textfile/textfile.hpp"
#include "rendering/extension_attach.hpp"
#include "rendering/utf8_text.hpp"
#include "rendering/yaml_header_cut.hpp"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace sorvane::rendering {

namespace {

// A larger document is not worth pooling: its own render colours it.
constexpr std::size_t kPooledDocumentLimit = 16u << 20;
// Documents parsed side by side hold their blocks until they are pooled.
constexpr std::uintmax_t kHeldDocumentBytes = 64u << 20;
// Beyond a few threads parsing gets slower, not faster: their allocations
// contend for the process's address space (page faults against the unmapping
// of large freed blocks).
constexpr std::size_t kParsingThreads = 4;

// The Markdown the render parses: without an R Markdown header (a header
// that becomes a code block is left to the render).
std::string_view markdown_of(const Settings &settings, const std::string &text, const std::string &filename) {
  if (!yaml::looks_for_yaml_header(filename, settings.yamlExtension, settings.yamlExtensionAll)) return text;
  auto cut = yaml::cut_yaml_header(text);
  return cut ? cut->rest : std::string_view(text);
}

struct CodeBlock {
  std::string info;
  std::string code;
};

std::vector<CodeBlock> code_blocks_of(const Settings &settings, const std::filesystem::path &file) {
  std::vector<CodeBlock> blocks;
  auto bytes = platform::read_regular_file(file, kPooledDocumentLimit);
  if (!bytes) return blocks;
  const std::string text = decode_utf8(std::move(*bytes)).text;
  const std::string_view markdown = markdown_of(settings, text, file.filename().string());
  extensions::CmarkParserOwner parser(cmark_parser_new(parser_options(settings)));
  if (!parser) return blocks;
  // Of the extensions, only tables change where blocks begin and end.
  if (cmark_syntax_extension *table = cmark_find_syntax_extension("table"); table && settings.tableExtension) {
    cmark_parser_attach_syntax_extension(parser.get(), table);
  }
  cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
  extensions::CmarkNodeOwner document(cmark_parser_finish(parser.get()));
  if (!document) return blocks;
  extensions::for_each_block(document.get(), [&blocks](cmark_node *node) {
    if (cmark_node_get_type(node) != CMARK_NODE_CODE_BLOCK) return;
    const char *info = cmark_node_get_fence_info(node);
    const char *code = cmark_node_get_literal(node);
    blocks.push_back({info != nullptr ? info : "", code != nullptr ? code : ""});
  });
  return blocks;
}

std::uintmax_t size_of(const std::filesystem::path &file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

// The files from `first` on whose blocks are held at once: beyond the first,
// no more bytes than the bound.
std::size_t batch_end(const std::vector<std::filesystem::path> &files, std::size_t first) {
  std::size_t end = first + 1;
  std::uintmax_t bytes = size_of(files[first]);
  while (end < files.size()) {
    bytes += size_of(files[end]);
    if (bytes > kHeldDocumentBytes) break;
    ++end;
  }
  return end;
}

// Parsing only: no render, so the threads share no state of the library.
void parse_side_by_side(const Settings &settings, const std::vector<std::filesystem::path> &files,
                        std::vector<std::vector<CodeBlock>> &blocks, std::size_t workers) {
  std::atomic<std::size_t> next{0};
  auto take = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++) {
      try {
        blocks[i] = code_blocks_of(settings, files[i]);
      } catch (const std::exception &) {
        // What could not be pooled is coloured with its own document.
      }
    }
  };
  {
    std::vector<std::jthread> threads;
    try {
      for (std::size_t i = 1; i < std::min(workers, files.size()); ++i) threads.emplace_back(take);
    } catch (const std::system_error &) {
      // The threads made share the files.
    }
    take();
  }
}

}  // namespace

void pool_code_blocks(const Settings &settings, const std::vector<std::filesystem::path> &files) {
  if (!settings.syntaxHighlightExtension || settings.renderAsCode) return;
  cmark_gfm_core_extensions_ensure_registered();
  cmark_syntax_extension *highlight = cmark_find_syntax_extension("syntaxhighlight");
  if (highlight == nullptr) return;
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kParsingThreads);
  try {
    // Batch by batch, in file order: the blocks are pooled in the order of the files.
    for (std::size_t first = 0; first < files.size();) {
      const std::size_t end = batch_end(files, first);
      const std::vector<std::filesystem::path> batch(files.begin() + static_cast<std::ptrdiff_t>(first),
                                                     files.begin() + static_cast<std::ptrdiff_t>(end));
      std::vector<std::vector<CodeBlock>> blocks(batch.size());
      parse_side_by_side(settings, batch, blocks, threads);
      for (const auto &document : blocks)
        for (const CodeBlock &block : document)
          cmark_syntax_extension_highlight_pool_code_block(highlight, block.info.c_str(), block.code.c_str());
      first = end;
    }
  } catch (const std::exception &) {
    // What could not be pooled is coloured with its own document.
  }
}

}  // namespace sorvane::rendering
