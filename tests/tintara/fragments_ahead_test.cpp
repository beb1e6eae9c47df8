// Fragments coloured ahead: a kept fragment is the fragment a formatting call
// gives, it serves only the settings it was made with, a failing definition
// leaves every one of its fragments to its own call, a block the engine takes
// too long for is refused whether coloured ahead or not, a render's engine
// time is bounded, and definitions that carry state from one file into the
// next are found from their files, read again unless provably unchanged.
#include "platform/log/log.hpp"
#include "tests/support/temporary_folder.hpp"
#include "tests/tintara/tintara_test_support.hpp"
#include "tintara/definition_state.hpp"
#include "tintara/engine.hpp"
#include "tintara/fragment_batch.hpp"
#include "tintara/lua_bytecode.hpp"
#include "tintara/process_folder.hpp"
#include "tintara/remembered_texts.hpp"
#include "tintara/tintara.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/vfs.h>

#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace {

using sorvane::tintara::testing::take;

struct Block {
  std::string code;
  std::string language;
};

void prepare(const std::vector<Block> &blocks) {
  std::vector<HFragment> fragments;
  // The fragments hold raw pointers into the strings of the blocks. The loop variable must stay a
  // reference: with a copy, the pointers would dangle after each round.
  for (const Block &block : blocks) fragments.push_back({block.code.c_str(), block.language.c_str()});
  highlight_prepare_fragments(fragments.data(), fragments.size());
}

// Asks only for what was coloured ahead and formats nothing itself; null means that nothing is
// kept. The returned text belongs to the caller and is freed here. Asking does not use the
// fragment up, so a test may ask repeatedly.
bool kept(const Block &block) {
  char *html = highlight_kept_fragment(block.code.c_str(), block.language.c_str());
  const bool found = html != nullptr;
  std::free(html);
  return found;
}

struct Formatted {
  int status = -1;
  std::string html;
};

Formatted format(const Block &block) {
  Formatted out;
  out.html = take(highlight_format_string2(block.code.c_str(), block.language.c_str(), &out.status, 1));
  return out;
}

std::size_t messages_containing(const sorvane::platform::log::MemorySink &sink, const std::string &text) {
  std::size_t count = 0;
  // Adds one for each message that contains the text, however often it occurs in that message.
  for (const std::string &message : sink.messages("libtintara")) count += message.find(text) != std::string::npos;
  return count;
}

// Kept fragments are tied to these settings, so the tests set them all in one place, starting with
// a new generator. A failing ASSERT leaves only this helper, not the test that called it.
void prepare_document_settings(int line_numbers) {
  highlight_init_generator();
  highlight_set_print_line_numbers(line_numbers);
  highlight_set_formatting_mode(40, 4);
  ASSERT_EQ(highlight_set_current_theme("fixture-light"), 0);
  highlight_set_current_font("Menlo", "12");
}

class FragmentsAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    sorvane::tintara::testing::use_fixture_data();
    prepare_document_settings(0);
  }
  void TearDown() override { sorvane::tintara::engine::set_time_limit(std::chrono::seconds(10)); }
};

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A render as the code-block extension makes it: a new generator, the blocks
// coloured ahead unless batching is off, then one call per block.
std::vector<Formatted> render(const std::vector<Block> &blocks, bool batched) {
  sorvane::tintara::set_batching_enabled(batched);
  highlight_init_generator();
  prepare(blocks);
  std::vector<Formatted> page;
  for (const Block &block : blocks) {
    if (char *html = highlight_kept_fragment(block.code.c_str(), block.language.c_str())) {
      page.push_back({0, take(html)});
    } else {
      page.push_back(format(block));
    }
  }
  sorvane::tintara::set_batching_enabled(true);
  return page;
}

constexpr const char kTooLong[] = "took too long for ";
constexpr const char kTimeSpent[] = "time for this document ran out";

// The engine's time limit holds for each block in every kind of run: a block
// the engine never finishes is refused alone and among others, and is not run
// again by its formatting call; the blocks after it are coloured.
TEST_F(FragmentsAhead, ABlockTheEngineTakesTooLongForIsRefusedInEveryKindOfRun) {
  const auto limit = 600ms;
  sorvane::tintara::engine::set_time_limit(limit);
  for (const char *language : {"looping", "looping-counted", "looping-nested"}) {
    const std::vector<Block> blocks{{"int a\n", language}, {"LOOP\n", language}, {"int b\n", language}};
    std::vector<Formatted> pages[2];
    for (const bool batched : {true, false}) {
      sorvane::platform::log::MemorySink sink;
      const auto start = Clock::now();
      pages[batched] = render(blocks, batched);
      EXPECT_LT(Clock::now() - start, limit + limit / 2) << language << (batched ? " batched" : " alone");
      EXPECT_EQ(messages_containing(sink, std::string(kTooLong) + language + ".lang"), 1u) << language;
      EXPECT_EQ(pages[batched][1].status, 1) << language;
      EXPECT_EQ(pages[batched][1].html, "") << language;
      EXPECT_NE(pages[batched][2].html.find("<span class=\"hl kwa\">int</span>"), std::string::npos) << language;
    }
    EXPECT_EQ(pages[true][0].html, pages[false][0].html) << language;
    EXPECT_EQ(pages[true][2].html, pages[false][2].html) << language;
  }
}

// A page of blocks the engine never finishes holds the engine for a few time
// limits, then the rest of its code stays plain, with one message.
TEST_F(FragmentsAhead, ARendersEngineTimeIsBounded) {
  const auto limit = 400ms;
  sorvane::tintara::engine::set_time_limit(limit);
  std::vector<Block> blocks;
  for (int i = 0; i < 10; ++i) blocks.push_back({"LOOP " + std::to_string(i) + "\n", "looping"});
  for (const bool batched : {true, false}) {
    sorvane::platform::log::MemorySink sink;
    const auto start = Clock::now();
    const std::vector<Formatted> page = render(blocks, batched);
    EXPECT_LT(Clock::now() - start, 2 * 3 * limit) << (batched ? "batched" : "alone");
    for (const Formatted &block : page) EXPECT_EQ(block.status, 1);
    EXPECT_EQ(messages_containing(sink, kTimeSpent), 1u) << (batched ? "batched" : "alone");
    EXPECT_LE(messages_containing(sink, kTooLong), 3u);
  }
  highlight_init_generator();
  EXPECT_EQ(format({"int c;\n", "c"}).status, 0) << "a new render has its whole time";
}

// What a definition prints goes nowhere: fragments come from the engine's
// output files only, in every kind of run and with batching off.
TEST_F(FragmentsAhead, TextADefinitionPrintsNeverReachesAFragment) {
  const std::vector<Block> blocks{{"int a\n", "printing"}, {"int b\n", "printing-nested"}};
  const std::vector<Formatted> batched = render(blocks, true);
  const std::vector<Formatted> alone = render(blocks, false);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(batched[i].status, 0) << blocks[i].language;
    EXPECT_EQ(batched[i].html, alone[i].html) << blocks[i].language;
    EXPECT_EQ(alone[i].html.find("printed"), std::string::npos) << alone[i].html;
    EXPECT_NE(alone[i].html.find("<span class=\"hl kwa\">int</span>"), std::string::npos) << alone[i].html;
  }
}

TEST_F(FragmentsAhead, KeptFragmentsAreTheFragmentsOfSingleCalls) {
  // A here-document left open and an embedded script left open: the next
  // fragments of these definitions must not see them.
  const std::pair<Block, bool> cases[] = {
      {{"cat <<EOF\nhello\n", "bash"}, true},
      {{"echo \"hi\" # comment\nls -la\n", "bash"}, true},
      {{"#!/usr/bin/env python3\nprint(\"a first line of another language\")\n", "bash"}, true},
      {{"<script>\n// </script>\n", "html"}, true},
      {{"<p>after</p>\n", "html"}, true},
      {{"int main(void) {\n\treturn 0; /* a long line that wraps somewhere */\n}\n", "c"}, true},
      {{"int x;\n", "C"}, true},
      {{"#!/usr/bin/env python3\nprint(1)\n", ""}, true},
      {{"", "c"}, true},
      {{"text", "nosuchlang"}, true},
  };
  std::vector<Block> blocks;
  for (const auto &[block, kept_ahead] : cases) blocks.push_back(block);
  prepare(blocks);
  for (const auto &[block, kept_ahead] : cases) {
    char *html = highlight_kept_fragment(block.code.c_str(), block.language.c_str());
    ASSERT_EQ(html != nullptr, kept_ahead) << block.language << ": " << block.code;
    if (html != nullptr) {
      EXPECT_EQ(take(html), format(block).html) << block.language << ": " << block.code;
    }
  }
}

TEST_F(FragmentsAhead, ServeOnlyTheSettingsTheyWereMadeWith) {
  const Block block{"int x = 1;\n", "c"};
  prepare({block});
  EXPECT_TRUE(kept(block));
  prepare_document_settings(0);  // a new generator for the next document, with the same settings
  EXPECT_TRUE(kept(block));
  highlight_set_print_line_numbers(1);
  EXPECT_FALSE(kept(block));
  highlight_set_print_line_numbers(0);
  EXPECT_FALSE(kept(block)) << "dropped when the settings changed";

  sorvane::tintara::set_batching_enabled(false);
  prepare({block});
  EXPECT_FALSE(kept(block));
  sorvane::tintara::set_batching_enabled(true);
}

TEST_F(FragmentsAhead, FailingDefinitionLeavesEachFragmentItsStatusAndMessage) {
  sorvane::platform::log::MemorySink sink;
  const std::vector<Block> broken{{"a b\n", "brokenregex"}, {"c d\n", "brokenregex"}, {"e f\n", "BrokenLua"}};
  const Block good{"int y;\n", "c"};
  std::vector<Block> blocks = broken;
  blocks.push_back(good);
  prepare(blocks);
  // A definition that fails in the batch must not cost the sound ones their fragments.
  EXPECT_TRUE(kept(good));
  EXPECT_EQ(messages_containing(sink, "error ("), 0u) << "nothing is reported ahead";
  for (const Block &block : broken) {
    EXPECT_FALSE(kept(block)) << block.code;
    Formatted out = format(block);
    EXPECT_EQ(out.status, 1) << block.code;
    EXPECT_EQ(out.html, "");
  }
  // Two blocks use the broken pattern and one the broken Lua, and each single call reports its own
  // failure: two messages and one, none merged or lost.
  EXPECT_EQ(messages_containing(sink, "Regex error ("), 2u);
  EXPECT_EQ(messages_containing(sink, "Lua error ("), 1u);
}

TEST(FragmentsAheadDefinitions, DefinitionReplacedKeepingItsSizeAndTimeIsColouredAgain) {
  sorvane::testing::TemporaryFolder folder;
  // Both keywords used below have five letters, so the two versions of the file have the same
  // size.
  const auto definition = [](const char *keyword) {
    return std::string("Description=\"Swapped\"\nKeywords={ { Id=1, List={\"") + keyword + "\"} } }\n";
  };
  const auto file = folder.write("langDefs/swapped.lang", definition("alpha"));
  highlight_init(folder.path().c_str());
  highlight_init_generator();
  const Block block{"alpha bravo\n", "swapped"};
  prepare({block});
  const std::string first = take(highlight_kept_fragment(block.code.c_str(), block.language.c_str()));
  ASSERT_EQ(first, format(block).html);

  const auto time = std::filesystem::last_write_time(file);
  folder.write("langDefs/swapped.lang", definition("bravo"));
  // With size and time both as before, only the content tells the versions apart; a check on size
  // and time alone would serve the old colouring.
  std::filesystem::last_write_time(file, time);
  prepare({block});
  const Formatted fresh = format(block);
  // Alpha was the coloured word before and bravo is now, so equal output would mean that the old
  // definition was still in use.
  EXPECT_NE(fresh.html, first);
  EXPECT_EQ(take(highlight_kept_fragment(block.code.c_str(), block.language.c_str())), fresh.html);
}

// A definition that loads a sibling, by dofile or as a nested section: a kept
// fragment must follow the sibling's text.
TEST(FragmentsAheadDefinitions, IncludedDefinitionChangedBetweenPreparesIsFollowed) {
  const auto sibling = [](const char *keyword) {
    return std::string("Description=\"B\"\nKeywords={ { Id=1, List={\"") + keyword + "\"} } }\n";
  };
  struct Includer {
    const char *name;
    const char *text;
    bool kept_ahead;
  };
  const Includer includers[] = {
      {"including", "Description=\"A\"\ndofile(HL_LANG_DIR..\"included.lang\")\n", false},
      {"nesting", "Description=\"A\"\nKeywords={ { Id=2, List={\"charlie\"} } }\n"
                  "NestedSections={ { Lang=\"included\", Delimiter={ [[<<]], [[>>]] } } }\n", true},
  };
  for (const auto &[name, text, kept_ahead] : includers) {
    sorvane::testing::TemporaryFolder folder;
    folder.write(std::string("langDefs/") + name + ".lang", text);
    folder.write("langDefs/included.lang", sibling("alpha"));
    highlight_init(folder.path().c_str());
    highlight_init_generator();
    const Block block{"charlie << alpha bravo >>\n", name};
    const auto expect_kept_is_current = [&](const std::string &current) {
      char *html = highlight_kept_fragment(block.code.c_str(), block.language.c_str());
      if (html != nullptr) {
        EXPECT_EQ(take(html), current) << name;
      }
    };
    prepare({block});
    EXPECT_EQ(kept(block), kept_ahead) << name;
    const std::string first = format(block).html;
    expect_kept_is_current(first);
    folder.write("langDefs/included.lang", sibling("bravo"));
    const std::string second = format(block).html;
    ASSERT_NE(first, second) << name;
    expect_kept_is_current(second);
    prepare({block});
    expect_kept_is_current(second);
  }
}

// The engine waits in the middle of a prepare while the definition is
// replaced: whatever it coloured must not be served for another text.
TEST(FragmentsAheadDefinitions, DefinitionReplacedDuringAPrepareIsNeverMixedUp) {
  sorvane::testing::TemporaryFolder folder;
  const auto definition = [](const char *keyword) {
    return std::string("Description=\"Swapped\"\nKeywords={ { Id=1, List={\"") + keyword + "\"} } }\n";
  };
  folder.write("langDefs/midway.lang", definition("alpha"));
  const std::string started = (folder / "started").string(), go = (folder / "go").string();
  const auto stub = folder.write("engine.sh", "#!/bin/sh\ntouch '" + started + "'\nwhile [ ! -e '" + go +
                                                  "' ]; do sleep 0.01; done\nexec '" +
                                                  sorvane::tintara::engine::program() + "' \"$@\"\n");
  std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
  highlight_init(folder.path().c_str());
  highlight_init_generator();
  sorvane::tintara::engine::set_program(stub.string());
  const std::vector<Block> blocks{{"alpha bravo\n", "midway"}, {"bravo alpha\n", "midway"}};
  std::thread preparing([&] { prepare(blocks); });
  while (!std::filesystem::exists(started)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  folder.write("langDefs/midway.lang", definition("bravo"));
  folder.write("go", "");
  preparing.join();
  for (const char *keyword : {"bravo", "alpha"}) {
    folder.write("langDefs/midway.lang", definition(keyword));
    for (const Block &block : blocks) {
      char *html = highlight_kept_fragment(block.code.c_str(), block.language.c_str());
      if (html != nullptr) {
        EXPECT_EQ(take(html), format(block).html) << keyword << ": " << block.code;
      }
    }
  }
  EXPECT_TRUE(kept(blocks.front())) << "the fragments of the text the engine was given are kept";
  sorvane::tintara::engine::set_program({});
}

TEST(DefinitionState, FunctionsThatKeepStateAreFound) {
  // More constants than an instruction can name: the environment is then read through a register.
  std::string many_constants;
  for (int i = 0; i < 300; ++i) many_constants += "'c" + std::to_string(i) + "', ";
  const std::pair<std::string, bool> cases[] = {
      {"function OnStateChange(o, n, t) hereDoc = t return n end", true},
      {"local depth = 0\nfunction OnStateChange(o, n) depth = depth + 1 return n end", true},
      {"Keywords = {}\nfunction OnStateChange(o, n, t) Keywords[t] = true return n end", true},
      {"function Decorate(t) return AddKeyword(t) end", true},
      {"function OnStateChange(o, n, t)\n  if t == \"'\" and o == HL_NUMBER then return HL_NUMBER end\n"
       "  return string.sub(t, 1, 1) == '%' and HL_OPERATOR or n\nend",
       false},
      {"Keywords = {{Id = 1, List = {'a'}}}\nfunction OnStateChange(o, n, t) if Keywords[1] then return n end end",
       false},
      {"Description = 'no functions'", false},
      {"add = AddKeyword\nfunction OnStateChange(o, n, t) add('later', 1) return n end", true},
      {"push = table.insert\nseen = {}\nfunction OnStateChange(o, n, t) push(seen, t) return n end", true},
      {"local add = AddKeyword\nfunction Decorate(t) add(t, 1) end", true},
      {"hooks = { add = AddKeyword }\nfunction Decorate(t) hooks.add(t, 1) end", true},
      {"function Decorate(t) pcall(select(2, 0, AddKeyword), t, 1) end", true},
      {"function Decorate(t) return tostring(math.random(9)) end", true},
      {"function Decorate(t) local k = {" + many_constants + "} AddKeyword(t, 1) end", true},
      {"function Decorate(t) local k = {" + many_constants + "} return string.upper(t) end", false},
      {"local kw = {'a'}\nupper = string.upper\nfunction Decorate(t) if kw[1] == t then return upper(t) end end", false},
  };
  for (const auto &[source, keeps] : cases)
    EXPECT_EQ(sorvane::tintara::chunk_functions_keep_state(source), keeps) << source.substr(0, 120);
  EXPECT_EQ(sorvane::tintara::chunk_functions_keep_state("Keywords = = 1"), std::nullopt);
}

TEST(DefinitionState, ChunksThatReachOtherFilesAreFound) {
  const std::pair<const char *, bool> cases[] = {
      {"dofile(HL_LANG_DIR..'js.lang')", true},
      {"function Decorate(t) return HL_LANG_DIR end", true},
      {"function Decorate(t) return HL_INPUT_FILE end", true},
      {"function Decorate(t) local f = io.open('x') end", true},
      {"function Decorate(t) return _ENV['do' .. 'file'] end", true},
      {"Keywords = {{Id = 1, List = {'a'}}}\nfunction Decorate(t) return string.upper(t) end", false},
  };
  for (auto [source, reaches] : cases) {
    const auto reach = sorvane::tintara::chunk_reach(source);
    ASSERT_TRUE(reach) << source;
    EXPECT_EQ(reach->reaches_files, reaches) << source;
  }
}

TEST(DefinitionState, FileReplacedKeepingItsSizeAndTimeIsExaminedAgain) {
  using sorvane::tintara::DefinitionState;
  sorvane::testing::TemporaryFolder folder;
  const auto file = folder.write("swapped.lang", "NestedSections = {}");
  ASSERT_EQ(sorvane::tintara::definition_state(file), DefinitionState::none);
  const auto time = std::filesystem::last_write_time(file);
  folder.write("swapped.lang", "NestedSections = 12");
  std::filesystem::last_write_time(file, time);
  EXPECT_EQ(sorvane::tintara::definition_state(file), DefinitionState::elsewhere);
}

TEST(DefinitionState, NestedSectionsFunctionsAndBrokenFiles) {
  using sorvane::tintara::DefinitionState;
  sorvane::testing::TemporaryFolder folder;
  const std::pair<const char *, DefinitionState> cases[] = {
      {"NestedSections = { { Lang = 'css', Delimiter = { [[<style>]], [[</style>]] } } }", DefinitionState::nested},
      {"--NestedSections = { { Lang = 'css', Delimiter = { [[a]], [[b]] } } }\nDescription = 'x'",
       DefinitionState::none},
      {"NestedSections = {}", DefinitionState::none},
      {"function OnStateChange(o, n, t) hereDoc = t return n end", DefinitionState::in_functions},
      {"Description = 'not valid Lua", DefinitionState::elsewhere},
      {"NestedSections = { { Lang = '../css', Delimiter = { [[a]], [[b]] } } }", DefinitionState::elsewhere},
      {"dofile(HL_LANG_DIR .. 'java.lang')", DefinitionState::elsewhere},
  };
  int n = 0;
  for (auto [source, state] : cases) {
    const auto file = folder.write("d" + std::to_string(++n) + ".lang", source);
    EXPECT_EQ(sorvane::tintara::definition_state(file), state) << source;
  }
  EXPECT_EQ(sorvane::tintara::definition_state((folder / "missing.lang").string()), DefinitionState::elsewhere);
}

// A text is served from memory only for a file whose times lie past the
// racy margin: with the real margin, a file rewritten at once with its size
// and modification time kept is read again; with a margin of nothing, a file
// settled for a while is remembered until its change time moves.
TEST(RememberedTexts, FileRewrittenKeepingItsSizeAndTimeIsReadAgain) {
  sorvane::testing::TemporaryFolder folder;
  const auto rewrite = [&](const std::string &text) {
    const auto time = std::filesystem::last_write_time(folder / "d.lang");
    folder.write("d.lang", text);
    std::filesystem::last_write_time(folder / "d.lang", time);
  };
  const auto read = [&] {
    sorvane::tintara::KnownText known;
    EXPECT_TRUE(sorvane::tintara::current_text((folder / "d.lang").string(), 1024, known));
    return known;
  };
  for (const bool settles : {false, true}) {
    sorvane::tintara::forget_remembered_texts(settles ? std::chrono::nanoseconds(0) : sorvane::tintara::kRacyMargin);
    folder.write("d.lang", "alpha");
    // Past the coarsest tick of a local file system's clock.
    if (settles) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const sorvane::tintara::KnownText first = read();
    EXPECT_EQ(*first.text, "alpha");
    EXPECT_EQ(read().text == first.text, settles) << "remembered only once settled";
    if (settles) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    rewrite("bravo");
    const sorvane::tintara::KnownText second = read();
    EXPECT_EQ(*second.text, "bravo") << settles;
    EXPECT_NE(second.identity, first.identity);
    std::filesystem::remove(folder / "d.lang");
    folder.write("d.lang", "charl");
    EXPECT_EQ(*read().text, "charl") << "another file under the name";
  }
  sorvane::tintara::forget_remembered_texts();
}

// In a process folder on a memory file system, a definition's copies are
// written once and used by the colourings after; one whose file a cleaner
// took is written again, never run without it.
TEST(FragmentsAheadDefinitions, CopiesOnAMemoryFileSystemAreWrittenOnceAndMendedWhenTaken) {
  struct statfs shm {};
  if (::statfs("/dev/shm", &shm) != 0) GTEST_SKIP() << "no /dev/shm";
  sorvane::testing::TemporaryFolder folder;
  const std::string runtime = "/dev/shm/tintara-test-" + std::to_string(::getpid());
  ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
  // The runtime folder goes, and the one before comes back, however the test ends.
  struct RuntimeFolder {
    std::string path;
    std::optional<std::string> before;
    ~RuntimeFolder() {
      sorvane::tintara::remove_process_folder();
      std::filesystem::remove_all(path);
      if (before) {
        ::setenv("XDG_RUNTIME_DIR", before->c_str(), 1);
      } else {
        ::unsetenv("XDG_RUNTIME_DIR");
      }
    }
  } restore{runtime, std::nullopt};
  if (const char *before = std::getenv("XDG_RUNTIME_DIR")) restore.before = before;
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  sorvane::tintara::remove_process_folder();  // made again, in the runtime folder, when next used
  folder.write("langDefs/kept.lang", "Description=\"Kept\"\nKeywords={ { Id=1, List={\"alpha\"} } }\n");
  highlight_init(folder.path().c_str());
  highlight_init_generator();
  const auto copies = [] {
    std::vector<std::filesystem::path> found;
    for (const auto &entry : std::filesystem::directory_iterator(sorvane::tintara::process_folder()))
      if (entry.path().filename().string().starts_with("definition-")) found.push_back(entry.path());
    return found;
  };
  const Block first{"alpha 1\n", "kept"}, second{"alpha 2\n", "kept"}, third{"alpha 3\n", "kept"};
  prepare({first});
  EXPECT_EQ(take(highlight_kept_fragment(first.code.c_str(), first.language.c_str())), format(first).html);
  ASSERT_TRUE(sorvane::tintara::process_folder().starts_with(runtime)) << sorvane::tintara::process_folder();
  ASSERT_EQ(copies().size(), 1u);
  const auto copy = copies().front() / "kept.lang";
  struct stat written {};
  ASSERT_EQ(::stat(copy.c_str(), &written), 0);
  prepare({second});
  struct stat again {};
  ASSERT_EQ(::stat(copy.c_str(), &again), 0);
  EXPECT_EQ(again.st_ino, written.st_ino) << "written once";
  EXPECT_EQ(take(highlight_kept_fragment(second.code.c_str(), second.language.c_str())), format(second).html);
  std::filesystem::remove(copy);
  prepare({third});
  EXPECT_TRUE(std::filesystem::exists(copy));
  EXPECT_EQ(take(highlight_kept_fragment(third.code.c_str(), third.language.c_str())), format(third).html);
  // One text under two names: each run has its copy under its own name.
  folder.write("langDefs/twin.lang", sorvane::testing::read_file(folder / "langDefs/kept.lang"));
  const Block kept_block{"alpha 4\n", "kept"}, twin_block{"alpha 5\n", "twin"};
  prepare({kept_block, twin_block});
  for (const Block &block : {kept_block, twin_block}) {
    char *html = highlight_kept_fragment(block.code.c_str(), block.language.c_str());
    ASSERT_NE(html, nullptr) << block.language;
    EXPECT_EQ(take(html), format(block).html) << block.language;
  }
}

}  // namespace
