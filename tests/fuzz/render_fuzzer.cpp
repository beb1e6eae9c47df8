// Feeds arbitrary documents through the whole render, as the previewer and the
// command-line program do: file, body, page. The first two bytes choose the
// options, the rest is the document.
//
// Code blocks and code mode run the real `highlight` program, a few
// milliseconds a call; highlighting is therefore off unless the environment
// has SORVANE_FUZZ_HIGHLIGHT=1, and a separate run with it on covers that road.
#include "rendering/settings.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cmark-gfm-core-extensions.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using sorvane::rendering::Appearance;
using sorvane::rendering::GuessEngine;
using sorvane::rendering::Settings;

namespace {

struct Scratch {
  fs::path root;
  fs::path documents;  // also the base folder of images
};

// A private user and resource folder, so that a run never reads or writes the
// real user's settings, plus images that a document may name: one that reads,
// a FIFO, a folder and a dangling link.
Scratch make_scratch() {
  char pattern[] = "/tmp/sorvane-fuzz-XXXXXX";
  Scratch scratch{::mkdtemp(pattern), {}};
  for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    fs::path folder = scratch.root / name;
    fs::create_directories(folder);
    ::setenv(name, folder.c_str(), 1);
  }
  ::unsetenv("HIGHLIGHT_DATADIR");
  ::setenv("GSETTINGS_BACKEND", "memory", 1);

  fs::path resources = scratch.root / "Resources";
  fs::create_directories(resources);
  fs::create_directory_symlink("/usr/share/highlight", resources / "highlight");
  fs::copy_file(fs::path(SORVANE_SOURCE_DIR) / "resources" / "default.css", resources / "default.css");
  fs::create_symlink("/usr/lib/file/magic.mgc", resources / "magic.mgc");
  Settings::appBundleUrl = resources;

  scratch.documents = scratch.root / "docs";
  fs::create_directories(scratch.documents / "folder.png");
  std::ofstream(scratch.documents / "image.png", std::ios::binary)
      << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0", 29);
  std::ofstream(scratch.documents / "empty.png", std::ios::binary);
  ::mkfifo((scratch.documents / "pipe.png").c_str(), 0600);
  fs::create_symlink("nowhere.png", scratch.documents / "dangling.png");
  return scratch;
}

const Scratch &scratch() {
  static const Scratch instance = make_scratch();
  return instance;
}

bool highlighting_allowed() {
  const char *value = std::getenv("SORVANE_FUZZ_HIGHLIGHT");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

bool bit(std::uint8_t flags, int index) { return (flags >> index) & 1u; }

// Every extension on; the flag bytes decide the rest.
void choose_options(Settings &settings, std::uint8_t first, std::uint8_t second) {
  const bool highlight = highlighting_allowed();
  settings.autoLinkExtension = true;
  settings.emojiExtension = true;
  settings.headsExtension = true;
  settings.inlineImageExtension = true;
  settings.strikethroughExtension = true;
  settings.tableExtension = true;
  settings.taskListExtension = true;
  settings.footnotesOption = true;
  settings.yamlExtension = true;
  settings.mentionExtension = true;
  settings.checkboxExtension = true;

  settings.unsafeHTMLOption = bit(first, 0);
  settings.emojiImageOption = bit(first, 1);
  settings.yamlExtensionAll = false;
  settings.renderAsCode = highlight && bit(first, 3);
  settings.hardBreakOption = bit(first, 4);
  settings.smartQuotesOption = bit(first, 5);
  settings.validateUTFOption = bit(first, 6);
  settings.tagFilterExtension = !bit(first, 7);

  settings.syntaxHighlightExtension = highlight;
  settings.syntaxLineNumbersOption = bit(second, 0);
  settings.syntaxWordWrapOption = bit(second, 1) ? 20 : 0;
  settings.strikethroughDoubleTildeOption = bit(second, 2);
  settings.noSoftBreakOption = bit(second, 3);
  settings.debug = bit(second, 4);
  settings.guessEngine = static_cast<GuessEngine>(((second >> 5) & 3u) % 3u);
  settings.tableExtension = !bit(second, 7);
}

// Every forked worker makes its own folder; none should outlive its worker.
void remove_scratch() {
  std::error_code ignored;
  fs::remove_all(scratch().root, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  scratch();
  std::atexit(remove_scratch);
  cmark_gfm_core_extensions_ensure_registered();
  Settings::shared();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  Settings &settings = Settings::shared();
  choose_options(settings, data[0], data[1]);
  const Appearance appearance = bit(data[1], 6) ? Appearance::dark : Appearance::light;

  const fs::path document = scratch().documents / (bit(data[0], 2) ? "input.Rmd" : "input.md");
  {
    std::ofstream out(document, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data + 2), static_cast<std::streamsize>(size - 2));
  }
  try {
    std::string body = settings.render(document, appearance, std::nullopt);
    std::string page = settings.getCompleteHTML("input", body, "", "", scratch().documents, appearance);
    if (page.find("</html>") == std::string::npos) std::abort();
  } catch (const sorvane::rendering::CMARK_Error &) {
    // A parser failure is a clear error, not a fault.
  }
  return 0;
}
