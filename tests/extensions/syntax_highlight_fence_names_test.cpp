// The names that documents write on code fences reach a language definition
// through the application's own file-type mapping.
#include "extensions/syntax_highlight.h"
#include "tests/extensions/real_highlighting.hpp"
#include "tests/extensions/renderer_support.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::HasSubstr;

// Writes one fence for each name in a list, renders them as a single document with the data folder
// inside the application bundle, and expects at least one coloured span in each block. A name that
// maps to no language definition would leave its block plain and fail under that name.
// SORVANE_APP_DIR has to be defined by the build as a string literal.
const std::string kAppHighlightData = std::string(SORVANE_APP_DIR) + "/Contents/Resources/highlight/";

// The closing quote in the search keeps "shell" from matching the "shell-session" block. Names are
// searched unescaped, which works for those listed, "c#" included; one with an ampersand would not
// be found.
std::string block_of(const std::string &html, const std::string &language) {
  const auto start = html.find("<code class=\"language-" + language + "\">");
  if (start == std::string::npos) return {};
  return html.substr(start, html.find("</code>", start) - start);
}

TEST(SyntaxHighlightFenceNames, CommonFenceNamesAreColoured) {
  const sorvane::testing::RealHighlighting highlighting(kAppHighlightData);
  ASSERT_NE(highlighting.extension(), nullptr);

  const std::pair<const char *, const char *> fences[] = {
      {"rust", "fn main() { let x = 1; }"},
      {"typescript", "let x: number = 1;"},
      {"tsx", "const x: number = 1;"},
      {"golang", "func main() { return }"},
      {"shell", "if true; then echo hi; fi"},
      {"console", "$ echo hi"},
      {"shell-session", "$ echo hi"},
      {"terminal", "$ echo hi"},
      {"powershell", "function Get-X { return 1 }"},
      {"pwsh", "function Get-X { return 1 }"},
      {"jsonc", "{\"a\": 1, \"b\": true}"},
      {"objective-c", "int main(void) { return 0; }"},
      {"c#", "public class A { int x = 1; }"},
      {"toml", "[section]\nkey = \"value\""},
      {"terraform", "resource \"aws_instance\" \"web\" {\n  count = 1\n}"},
  };
  std::string markdown;
  for (const auto &[name, code] : fences) markdown += std::string("```") + name + "\n" + code + "\n```\n\n";
  auto parser = sorvane::testing::make_parser(0, {"syntaxhighlight"});
  auto document = sorvane::testing::parse(parser.get(), markdown.c_str());
  const std::string html = sorvane::testing::render(parser.get(), document.get(), 0);

  // A missing block comes back empty and fails as well, with the fence name in the message.
  for (const auto &[name, code] : fences) EXPECT_THAT(block_of(html, name), HasSubstr("<span class=\"hl ")) << name;
}

}  // namespace
