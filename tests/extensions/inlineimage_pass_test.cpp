// The post-processing pass: which images become data URLs, what is reported,
// and what is left alone.
#include "tests/extensions/inlineimage_support.hpp"

#include "platform/log/log.hpp"

#include <gmock/gmock.h>
#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace {

using sorvane::testing::data_url;
using sorvane::testing::InlineImageTest;
using sorvane::testing::kImages;
using ::testing::HasSubstr;
using ::testing::Not;

// Renders short Markdown documents with the inline-image extension and checks what is left behind:
// the src attributes in the HTML, the error text in stderr_ and the paths collected in
// mime_.asked. The extension's working directory and its MIME lookup have to be set before render.
// The exact comparisons after repeated renders rely on stderr_ holding the last render's text
// alone, while mime_.asked keeps growing. Tests that change the process directory return to
// cwd_before_ before they inspect the HTML.
class InlineImagePass : public InlineImageTest {};

TEST_F(InlineImagePass, EmbedsARelativeImageFromTheWorkingDirectory) {
  cmark_syntax_extension_inlineimage_set_wd(extension(), kImages.c_str());
  use_mime_by_name();
  const std::string html = render("![pixel](img/pixel.png)\n");
  EXPECT_THAT(html, HasSubstr("src=\"" + data_url("image/png", kImages / "img/pixel.png") + "\""));
  EXPECT_EQ(stderr_, "");
  ASSERT_EQ(mime_.asked.size(), 1U);
  EXPECT_EQ(sorvane::testing::fs::path(mime_.asked[0]), kImages / "img/pixel.png");
}

TEST_F(InlineImagePass, ResolvesWithoutEnteringTheFolderAndLeavesALongCwdAlone) {
  // Deeper than 1,024 bytes, which a fixed getcwd buffer could not hold.
  sorvane::testing::fs::path deep = folder_;
  // Twelve names of 100 bytes plus a separator each add 1,212 bytes to folder_, while each name
  // stays within the usual 255-byte limit for one path component.
  for (int i = 0; i < 12; ++i) deep /= std::string(100, static_cast<char>('a' + i));
  sorvane::testing::fs::create_directories(deep);
  ASSERT_EQ(chdir(deep.c_str()), 0);
  cmark_syntax_extension_inlineimage_set_wd(extension(), kImages.c_str());
  use_mime_by_name();
  const std::string html = render("![pixel](img/pixel.png)\n");
  // Has to run before the chdir back, since afterwards the process directory would look right even
  // if render had moved it.
  EXPECT_EQ(sorvane::testing::current_directory(), deep.string());
  ASSERT_EQ(chdir(cwd_before_.c_str()), 0);
  EXPECT_THAT(html, HasSubstr("data:image/png;base64,"));
}

TEST_F(InlineImagePass, NeverFallsBackToTheCallersFolder) {
  std::ofstream(folder_ / "here.png") << sorvane::testing::file_bytes(kImages / "img/pixel.png");
  // A real PNG called here.png now lies in the process directory, while the folder configured next
  // does not exist. A lookup that went on from the process directory would find the image and
  // embed it.
  ASSERT_EQ(chdir(folder_.c_str()), 0);
  cmark_syntax_extension_inlineimage_set_wd(extension(), (folder_ / "no-such-folder").c_str());
  use_mime_by_name();
  const std::string html = render("![x](here.png)\n");
  ASSERT_EQ(chdir(cwd_before_.c_str()), 0);
  EXPECT_THAT(html, HasSubstr("src=\"here.png\""));
  EXPECT_EQ(stderr_, "Unable to open file here.png: No such file or directory (#2)!\n");
}

TEST_F(InlineImagePass, BuiltInLookupTrustsTheContent) {
  cmark_syntax_extension_inlineimage_set_wd(extension(), kImages.c_str());
  // No path lookup is installed here, so the extension decides the type itself: jpeg_named.png is
  // labelled image/jpeg in spite of its name.
  const std::string html = render("![j](jpeg_named.png) ![p](img/pixel.png)\n");
  EXPECT_THAT(html, HasSubstr("src=\"" + data_url("image/jpeg", kImages / "jpeg_named.png") + "\""));
  EXPECT_THAT(html, HasSubstr("src=\"" + data_url("image/png", kImages / "img/pixel.png") + "\""));

  // PNG bytes under a .txt name get no type from the built-in lookup, which the message prints as
  // (null).
  std::ofstream(folder_ / "a.txt") << sorvane::testing::file_bytes(kImages / "img/pixel.png");
  cmark_syntax_extension_inlineimage_set_wd(extension(), folder_.c_str());
  EXPECT_THAT(render("![t](a.txt)\n"), HasSubstr("src=\"a.txt\""));
  EXPECT_EQ(stderr_, "a.txt ((null)) is not an image!\n");
}

TEST_F(InlineImagePass, FileUrlsAreEmbeddedFromTheirPath) {
  use_mime_by_name();
  const std::string pixel = (kImages / "img/pixel.png").string();
  const std::string expected = "src=\"" + data_url("image/png", pixel) + "\"";
  // The URL carries the whole path, so no working directory is set. This one has an empty host;
  // the next shows that a host name is dropped and that the scheme also matches in capitals.
  EXPECT_THAT(render("![a](file://" + pixel + ")\n"), HasSubstr(expected));
  EXPECT_THAT(render("![b](FILE://somehost" + pixel + ")\n"), HasSubstr(expected));
  EXPECT_EQ(stderr_, "");
}

struct Skipped {
  const char *markdown;
  const char *kept;
  const char *reported;
};

TEST_F(InlineImagePass, ImagesThatCannotBeEmbeddedKeepTheirUrl) {
  cmark_syntax_extension_inlineimage_set_wd(extension(), kImages.c_str());
  use_mime_by_name();
  // Web URLs and an empty URL are skipped silently; the other rows are tried as file names exactly
  // as written. The query ?x=1 is not cut off, and %78 is not decoded to x, which would have led
  // to the existing img/pixel.png. A data URL goes the same way and is reported as a missing file.
  const Skipped kCases[] = {
      {"![r](https://example.com/logo.png)", "https://example.com/logo.png", ""},
      {"![e](https://emoji.example.org/72x72/1f600.png)", "https://emoji.example.org/72x72/1f600.png", ""},
      {"![m](missing.png)", "missing.png", "Unable to open file missing.png: No such file or directory (#2)!\n"},
      {"![q](img/pixel.png?x=1)", "img/pixel.png?x=1",
       "Unable to open file img/pixel.png?x=1: No such file or directory (#2)!\n"},
      {"![p](img/pi%78el.png)", "img/pi%78el.png",
       "Unable to open file img/pi%78el.png: No such file or directory (#2)!\n"},
      {"![d](data:image/png;base64,AAAA)", "data:image/png;base64,AAAA",
       "Unable to open file data:image/png;base64,AAAA: No such file or directory (#2)!\n"},
      {"![n]()", "", ""},
  };
  for (const Skipped &c : kCases) {
    const std::string html = render(std::string(c.markdown) + "\n");
    EXPECT_THAT(html, HasSubstr("src=\"" + std::string(c.kept) + "\"")) << c.markdown;
    EXPECT_EQ(stderr_, c.reported) << c.markdown;
  }
}

TEST_F(InlineImagePass, ATextFileIsReportedAsNotAnImage) {
  cmark_syntax_extension_inlineimage_set_wd(extension(), kImages.c_str());
  use_mime_by_name();
  // Overrides the name lookup's answer for .png, so notes.png is refused by its type, while
  // missing.png already fails at opening.
  mime_.types[".png"] = "text/plain";
  sorvane::platform::log::MemorySink sink;
  EXPECT_THAT(render("![t](notes.png) ![m](missing.png)\n"), HasSubstr("src=\"notes.png\""));
  EXPECT_EQ(stderr_,
            "notes.png (text/plain) is not an image!\n"
            "Unable to open file missing.png: No such file or directory (#2)!\n");
  EXPECT_THAT(sink.messages("Inline Image Extension"),
              ::testing::ElementsAre(HasSubstr("(text/plain) is not an image!"), HasSubstr("Unable to open file")));
}

TEST_F(InlineImagePass, OnlyRegularFilesAreRead) {
  // A blocking open of a FIFO for reading waits for a writer, and none ever comes here, so
  // treating it as an ordinary file would hang the test.
  ASSERT_EQ(mkfifo((folder_ / "pipe.png").c_str(), 0600), 0);
  sorvane::testing::fs::create_directory(folder_ / "folder.png");
  cmark_syntax_extension_inlineimage_set_wd(extension(), folder_.c_str());
  use_mime_by_name();
  const std::string html = render("![f](pipe.png) ![d](folder.png)\n");
  EXPECT_THAT(html, HasSubstr("src=\"pipe.png\""));
  EXPECT_THAT(html, HasSubstr("src=\"folder.png\""));
  EXPECT_EQ(stderr_,
            "Unable to open file pipe.png: Invalid argument (#22)!\n"
            "Unable to open file folder.png: Is a directory (#21)!\n");
  EXPECT_TRUE(mime_.asked.empty()) << "the MIME lookup must not see a FIFO";
}

TEST_F(InlineImagePass, AFileNamedManyTimesIsLookedAtOnceAndReportedEachTime) {
  use_mime_by_name();
  std::ofstream(folder_ / "notes.txt") << "text";
  cmark_syntax_extension_inlineimage_set_wd(extension(), folder_.c_str());
  std::ofstream(folder_ / "pixel.png", std::ios::binary) << sorvane::testing::file_bytes(kImages / "img/pixel.png");
  const std::string html = render("![a](pixel.png) ![b](pixel.png) ![c](notes.txt) ![d](notes.txt)\n");
  const std::string pixel = "src=\"" + data_url("image/png", kImages / "img/pixel.png") + "\"";
  ASSERT_NE(html.find(pixel), std::string::npos);
  // Starts one character after the first match, so only a second data URL satisfies it.
  EXPECT_NE(html.find(pixel, html.find(pixel) + 1), std::string::npos) << "both references are embedded";
  // pixel.png and notes.txt make two lookups for four references. The refusal is remembered as
  // well, yet its message appears once per reference.
  EXPECT_EQ(mime_.asked.size(), 2U) << "one look per file and render";
  EXPECT_EQ(stderr_, "notes.txt (text/plain) is not an image!\nnotes.txt (text/plain) is not an image!\n");
  render("![a](pixel.png)\n");
  EXPECT_EQ(mime_.asked.size(), 3U) << "a new render looks again";
}

// Records the bytes it is shown and answers as the name lookup does.
struct MimeOfBytes {
  std::vector<std::string> shown;
  // Static, so that it can be passed as a plain C function pointer; context is the object given at
  // registration. The length is used because image bytes may contain zeros, at which a C string
  // would end.
  static char *callback(const char *, const unsigned char *bytes, size_t length, void *context) {
    static_cast<MimeOfBytes *>(context)->shown.emplace_back(reinterpret_cast<const char *>(bytes), length);
    return strdup("image/png");
  }
};

// Leaves *out untouched for HTML without an image tag. Otherwise it asks for pixel.png whatever
// src says, so that raw HTML and Markdown need the same file.
void embed_raw_html_images(cmark_syntax_extension *, const char *html, const char *, void *, char **out) {
  if (std::string(html).find("<img") == std::string::npos) return;
  char *url = get_base64_image((sorvane::testing::kImages / "img/pixel.png").c_str(), nullptr, nullptr);
  *out = strdup(url != nullptr ? "<img src=\"converted\">" : "<img src=\"failed\">");
  std::free(url);
}

TEST_F(InlineImagePass, ALookupByBytesIsShownTheFileReadOnceForMarkdownAndRawHtml) {
  cmark_syntax_extension_inlineimage_set_wd(extension(), kImages.c_str());
  use_mime_by_name();
  MimeOfBytes bytes;
  cmark_syntax_extension_inlineimage_set_mime_bytes_callback(extension(), MimeOfBytes::callback, &bytes);
  cmark_syntax_extension_inlineimage_set_unsafe_html_processor_callback(extension(), embed_raw_html_images, nullptr);
  const std::string html = render("![p](img/pixel.png)\n\n<img src=x>\n");
  EXPECT_THAT(html, HasSubstr("src=\"" + data_url("image/png", kImages / "img/pixel.png") + "\""));
  EXPECT_THAT(html, HasSubstr("<img src=\"converted\">"));
  EXPECT_TRUE(mime_.asked.empty()) << "the path lookup is not asked";
  ASSERT_EQ(bytes.shown.size(), 1U) << "the raw HTML names the same file, which the render has read already";
  EXPECT_EQ(bytes.shown[0], sorvane::testing::file_bytes(kImages / "img/pixel.png"));
  // bytes is a local object, so its address is withdrawn before the test returns. This also lets
  // the next render show the return to the path lookup.
  cmark_syntax_extension_inlineimage_set_mime_bytes_callback(extension(), nullptr, nullptr);
  render("![p](img/pixel.png)\n");
  EXPECT_EQ(mime_.asked.size(), 1U) << "without it the path lookup answers again";
}

TEST_F(InlineImagePass, ImagesBeyondTheSizeLimitOrThePageBudgetKeepTheirUrl) {
  const std::string header = sorvane::testing::file_bytes(kImages / "img/pixel.png");
  std::ofstream(folder_ / "big.png", std::ios::binary) << header << std::string(17u << 20, '\0');
  std::ofstream(folder_ / "ten.png", std::ios::binary) << header << std::string(10u << 20, '\0');
  cmark_syntax_extension_inlineimage_set_wd(extension(), folder_.c_str());
  use_mime_by_name();
  EXPECT_THAT(render("![b](big.png)\n"), HasSubstr("src=\"big.png\""));
  EXPECT_THAT(stderr_, HasSubstr("Image big.png is too large to embed: "));
  std::string document;
  for (int i = 0; i < 7; ++i) document += "![t](ten.png) ";
  const std::string html = render(document + "\n");
  // Each data URL has one comma, and base64 and the rest of this HTML have none, so commas count
  // embedded images. The budget adds up file sizes: six times 10,485,760 bytes is 62,914,560,
  // below 67,108,864, and a seventh would make 73,400,320. Counted as base64, a third longer, only
  // four would fit.
  EXPECT_EQ(std::count(html.begin(), html.end(), ','), 6) << "six data URLs of 10 MiB fit into 64 MiB";
  EXPECT_THAT(html, HasSubstr("src=\"ten.png\""));
  EXPECT_EQ(stderr_, "Image ten.png is not embedded: the page's images would take more than 67108864 bytes!\n");
}

TEST_F(InlineImagePass, WithoutRawHtmlOnlyTypesTheRendererKeepsAreEmbedded) {
  cmark_syntax_extension_inlineimage_set_wd(extension(), kImages.c_str());
  use_mime_by_name();
  const std::string markdown = "![s](logo.svg) ![p](img/pixel.png) ![j](photo.jpg)\n";
  const std::string safe = render(markdown, CMARK_OPT_DEFAULT);
  // cmark-gfm's safe mode drops data URLs other than PNG, GIF, JPEG and WebP, so an embedded SVG
  // would lose its source. It keeps its file name instead, without a message.
  EXPECT_THAT(safe, HasSubstr("src=\"logo.svg\""));
  EXPECT_THAT(safe, HasSubstr("src=\"" + data_url("image/png", kImages / "img/pixel.png") + "\""));
  EXPECT_THAT(safe, HasSubstr("src=\"" + data_url("image/jpeg", kImages / "photo.jpg") + "\""));
  EXPECT_EQ(stderr_, "");
  EXPECT_THAT(render(markdown, CMARK_OPT_UNSAFE),
              HasSubstr("src=\"" + data_url("image/svg+xml", kImages / "logo.svg") + "\""));
}

TEST_F(InlineImagePass, MergesAdjacentTextNodes) {
  sorvane::extensions::CmarkParserOwner parser(cmark_parser_new(CMARK_OPT_DEFAULT));
  cmark_parser_attach_syntax_extension(parser.get(), extension());
  const std::string markdown = "a [b c\n";
  cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
  // Finishing the parse runs the postprocess steps of attached extensions, so the tree can be
  // checked without rendering. The unclosed bracket splits the line into several text nodes while
  // inlines are parsed; a single one has to be left here.
  sorvane::extensions::CmarkNodeOwner document(cmark_parser_finish(parser.get()));
  cmark_node *paragraph = cmark_node_first_child(document.get());
  ASSERT_NE(paragraph, nullptr);
  cmark_node *text = cmark_node_first_child(paragraph);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(cmark_node_next(text), nullptr);
  EXPECT_STREQ(cmark_node_get_literal(text), "a [b c");
}

}  // namespace
