// The MIME and raw-HTML callbacks of the inline-image extension.
#include "rendering/image_callbacks.hpp"

#include "extensions/cmark_owners.hpp"
#include "extensions/inlineimage_pass.hpp"
#include "platform/bundle/bundle.hpp"
#include "platform/heap_text.hpp"
#include "platform/log/log.hpp"
#include "tests/rendering/render_support.hpp"
#include "tests/rendering/settings_test_access.hpp"

#include <cmark-gfm.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const fs::path kImages = fs::path(SORVANE_SOURCE_DIR) / "tests/extensions/fixtures/images";
const fs::path kSystemMagic = "/usr/share/misc/magic.mgc";

// A file that cannot be opened gives an empty string, not an error.
std::string file_bytes(const fs::path &path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Expected values come from get_base64_image with the real MIME callback, so the tests check where
// a URL is put rather than how it is encoded. A failed conversion gives "(null)", because a
// std::string must not be built from a null pointer. The returned buffer belongs to the caller and
// is released with free.
std::string data_url(const fs::path &path) {
  char *url = get_base64_image(path.c_str(), sorvane::rendering::mimeTypeCallback, nullptr);
  std::string result = url != nullptr ? url : "(null)";
  std::free(url);
  return result;
}

// Calls the callbacks directly. The temporary user is shared by the whole suite, while the
// folders, the log sink and the captured stderr are new for each test, since GoogleTest builds one
// fixture object per test.
class ImageCallbacks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { user_ = new sorvane::testing::TemporaryUser(); }
  static void TearDownTestSuite() {
    delete user_;
    user_ = nullptr;
  }

  // Each test starts with the database in place; a test that wants it absent calls
  // use_bundle(false) itself.
  void SetUp() override { use_bundle(true); }

  // A resource folder with or without the compiled magic database.
  void use_bundle(bool with_magic) {
    const fs::path folder = bundles_ / (with_magic ? "with-magic" : "without-magic");
    fs::create_directories(folder / "Resources");
    // copy_file fails when its target exists, and use_bundle can run several times in one test, so
    // the database is copied once per fixture.
    if (with_magic && !fs::exists(folder / "Resources/magic.mgc")) {
      fs::copy_file(kSystemMagic, folder / "Resources/magic.mgc");
    }
    // The settings are one shared object, so this bundle holds for the callbacks that follow until
    // another is set.
    sorvane::rendering::Settings::shared().setResourceBundle(*sorvane::platform::Bundle::open(folder));
  }

  // The callback's output for html, or "(unchanged)" when it left *out NULL.
  std::string rewrite(const std::string &html, const fs::path &directory = kImages) {
    // Starting from NULL lets an untouched output be told from a rewritten one.
    char *out = nullptr;
    ::testing::internal::CaptureStderr();
    sorvane::rendering::unsafeHTMLProcessorCallback(nullptr, html.c_str(), directory.c_str(), nullptr, &out);
    // Overwritten on each call: after several rewrites stderr_ holds the output of the last one,
    // while log_ keeps the messages of them all.
    stderr_ = ::testing::internal::GetCapturedStderr();
    std::string result = out != nullptr ? out : "(unchanged)";
    std::free(out);
    return result;
  }

  static inline sorvane::testing::TemporaryUser *user_ = nullptr;
  sorvane::testing::TemporaryFolder bundles_folder_;
  // Initialised from bundles_folder_, so it must stay declared after it.
  fs::path bundles_ = bundles_folder_.path();
  sorvane::platform::log::MemorySink log_;
  std::string stderr_;
};

TEST_F(ImageCallbacks, MimeTypeByContentWithOrWithoutTheBundledDatabase) {
  for (bool with_magic : {true, false}) {
    use_bundle(with_magic);
    // The file is named as a PNG but must be reported as a JPEG, so a type taken from the
    // extension would fail here, with the bundled database or without it.
    char *type = sorvane::rendering::mimeTypeCallback((kImages / "jpeg_named.png").c_str(), nullptr);
    ASSERT_NE(type, nullptr) << with_magic;
    EXPECT_STREQ(type, "image/jpeg");
    std::free(type);
  }
}

TEST_F(ImageCallbacks, NullHtmlLeavesTheOutputAlone) {
  char *out = nullptr;
  sorvane::rendering::unsafeHTMLProcessorCallback(nullptr, nullptr, kImages.c_str(), nullptr, &out);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ImageCallbacks, ReplacesOnlyTheSourceValuesInTheOriginalText) {
  const std::string pixel = data_url(kImages / "img/pixel.png");
  const std::string photo = data_url(kImages / "photo.jpg");
  // Guards the comparisons below: after a failed conversion both sides could hold "(null)" and
  // agree for the wrong reason.
  ASSERT_THAT(pixel, HasSubstr("data:image/png;base64,"));
  struct Case {
    std::string html;
    std::string expected;
  };
  // Whatever quoting the source had, the new value stands in double quotes: SRC='img/pixel.png'
  // becomes SRC="data:...", while the case of the names and the spaces around the equals sign
  // stay. A leading slash is resolved against the directory passed in, not against the root of the
  // file system.
  const Case kCases[] = {
      {"<img src=\"img/pixel.png\">", "<img src=\"" + pixel + "\">"},
      // An opening div whose end tag is in a later block must stay open.
      {"<div align=\"center\">\n<img src=\"img/pixel.png\" width=\"80\">\n",
       "<div align=\"center\">\n<img src=\"" + pixel + "\" width=\"80\">\n"},
      // A cell outside a table must survive.
      {"<td><IMG alt='x' SRC='img/pixel.png'></td>", "<td><IMG alt='x' SRC=\"" + pixel + "\"></td>"},
      {"<p><img src=img/pixel.png><img src = \"photo.jpg\" /></p>",
       "<p><img src=\"" + pixel + "\"><img src = \"" + photo + "\" /></p>"},
      {"<img src=\"/img/pixel.png\">", "<img src=\"" + pixel + "\">"},
  };
  for (const Case &c : kCases) {
    EXPECT_EQ(rewrite(c.html), c.expected) << c.html;
  }
  EXPECT_EQ(stderr_, "");
  EXPECT_TRUE(log_.messages("Rendering").empty());
}

TEST_F(ImageCallbacks, SourcesThatAreNotLocalImagesLeaveTheNodeAsWritten) {
  const char *kCases[] = {
      "<div  class=x>\n<p>no images at all</p>",
      "<img src=\"https://example.com/a.png\"><img src=\"HTTP://EXAMPLE.COM/A.PNG\">",
      "<img src=\"data:image/png;base64,AAAA\"><img src=\"\"><img alt=\"no source\">",
      "<!-- <img src=\"img/pixel.png\"> -->",
      "<img src=\"notes.png\">",
  };
  // The callback must leave *out NULL here; handing back an equal copy of the text would fail the
  // test.
  for (const char *html : kCases) {
    EXPECT_EQ(rewrite(html), "(unchanged)") << html;
  }
  EXPECT_EQ(stderr_, (kImages / "notes.png").string() + " (text/plain) is not an image!\n")
      << "the text file named .png was the last case";
  EXPECT_TRUE(log_.messages("Rendering").empty());
}

TEST_F(ImageCallbacks, HtmlNestedTooDeeplyForTheParserKeepsItsSources) {
  const std::string pixel = data_url(kImages / "img/pixel.png");
  // Repeats open without ever closing it, so a tag that the parser keeps open adds one level each
  // time.
  auto nested = [](const std::string &open, std::size_t levels, const std::string &inner) {
    std::string html;
    for (std::size_t i = 0; i < levels; ++i) html += open;
    return html + inner;
  };
  const std::string image = "<img src=\"img/pixel.png\">";
  // 200 levels stay under the limit of 256 and the image is converted. 300 spans and 100000 divs
  // exceed it, give no output and log one message each, hence exactly two messages below. Upper
  // case and attributes make no difference to the count.
  EXPECT_EQ(rewrite(nested("<div>", 200, image)), nested("<div>", 200, "<img src=\"" + pixel + "\">"));
  EXPECT_EQ(rewrite(nested("<span>", 300, image)), "(unchanged)");
  EXPECT_EQ(rewrite(nested("<DIV class=x>", 100000, image)), "(unchanged)");
  EXPECT_THAT(log_.messages("Rendering"),
              ElementsAre("Error processing html: elements nested more than 256 deep!",
                          "Error processing html: elements nested more than 256 deep!"));
  // Elements the parser closes by itself, void elements, comments and the
  // text of scripts build no depth.
  for (const char *flat : {"<p>", "<li>", "<br>", "<td>", "<x/>", "<!-- <div> -->", "<script><div></script>",
                                  "<div></div>"}) {
    // 1000 repeats would exceed the limit of 256 if one of these counted as a level.
    EXPECT_EQ(rewrite(nested(flat, 1000, image)), nested(flat, 1000, "<img src=\"" + pixel + "\">")) << flat;
  }
}

TEST_F(ImageCallbacks, AMissingImageIsLoggedOnceAndTheOthersStillConvert) {
  const std::string pixel = data_url(kImages / "img/pixel.png");
  // One source that converts is enough for an output to be made; the missing one is carried over
  // as written.
  EXPECT_EQ(rewrite("<img src=\"img/pixel.png\"> <img src=\"Http://x/missing.png\">"),
            "<img src=\"" + pixel + "\"> <img src=\"Http://x/missing.png\">");
  // The path is masked in the log, so the message does not tell which image was missing.
  EXPECT_THAT(log_.messages("Rendering"), ElementsAre("Image <private> not found!"));
}

// The page's image budget goes to the images in the order the page shows them,
// and the messages follow that order.
TEST_F(ImageCallbacks, ImagesOfOneBlockAreTakenInDocumentOrder) {
  sorvane::testing::TemporaryFolder folder;
  // 15 MiB is 15728640 bytes: four images make 62914560, under the limit of 67108864, and five
  // make 78643200, over it. The budget counts file bytes, since in base64 four images would
  // already take about 80 MiB.
  const std::size_t kImageBytes = 15u << 20;  // four fit into the page's budget, five do not
  std::string html;
  for (const char *name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
    // The copy keeps the PNG's first bytes, so the file is still recognised as image/png after it
    // is stretched.
    folder.write(name, file_bytes(kImages / "img/pixel.png"));
    fs::resize_file(folder.path() / name, kImageBytes);  // sparse: the folder stays small
    html += std::string("<img src=\"") + name + "\">";
  }
  folder.write("notes.png", "text");
  html += "<img src=\"notes.png\"><img src=\"missing.png\">";
  std::string page;
  {
    // The pass spans the one rewrite and ends with the block, before the results are checked.
    const sorvane::extensions::inlineimage::ImagePass pass;
    page = rewrite(html, folder.path());
  }
  std::size_t embedded = 0;
  for (std::size_t at = page.find("data:image/png;base64,"); at != std::string::npos;
       at = page.find("data:image/png;base64,", at + 1)) {
    ++embedded;
  }
  EXPECT_EQ(embedded, 4U);
  EXPECT_THAT(page, ::testing::EndsWith("<img src=\"e.png\"><img src=\"notes.png\"><img src=\"missing.png\">"));
  // The budget and type refusals go to stderr in page order. The missing image is reported through
  // the log instead and is checked separately.
  EXPECT_EQ(stderr_, "Image " + (folder.path() / "e.png").string() +
                         " is not embedded: the page's images would take more than 67108864 bytes!\n" +
                         (folder.path() / "notes.png").string() + " (text/plain) is not an image!\n");
  EXPECT_THAT(log_.messages("Rendering"), ElementsAre("Image <private> not found!"));
}

TEST_F(ImageCallbacks, SourcesAreTakenLiterallyAfterDecodingCharacterReferences) {
  sorvane::testing::TemporaryFolder folder;
  folder.write("my%20photo.png", file_bytes(kImages / "img/pixel.png"));
  folder.write("a&b.png", file_bytes(kImages / "img/pixel.png"));
  const std::string pixel = data_url(kImages / "img/pixel.png");
  // "%20" is not decoded, as the file really has that name, whereas "&amp;" is decoded and leads
  // to a&b.png. Both files are copies of pixel.png, so its URL is expected for each.
  EXPECT_EQ(rewrite("<img src=\"my%20photo.png\">", folder.path()), "<img src=\"" + pixel + "\">");
  EXPECT_EQ(rewrite("<img src=\"a&amp;b.png\">", folder.path()), "<img src=\"" + pixel + "\">");
}

TEST_F(ImageCallbacks, RawHtmlOfARenderedDocumentKeepsItsStructure) {
  // Owned outside the inner block so that the extension outlives the parser and the document that
  // use it.
  const sorvane::extensions::CmarkExtensionOwner owned_extension(create_inlineimage_extension());
  cmark_syntax_extension *extension = owned_extension.get();
  cmark_syntax_extension_inlineimage_set_wd(extension, kImages.c_str());
  cmark_syntax_extension_inlineimage_set_mime_callback(extension, sorvane::rendering::mimeTypeCallback, nullptr);
  cmark_syntax_extension_inlineimage_set_unsafe_html_processor_callback(
      extension, sorvane::rendering::unsafeHTMLProcessorCallback, nullptr);
  // The blank line ends the first HTML block, so the div is opened in one raw block and closed in
  // another, with a Markdown heading between them.
  const std::string markdown =
      "<div align=\"center\">\n<img src=\"logo.svg\">\n\n# Title\n\n</div>\n\n![p](img/pixel.png)\n";
  std::string page;
  {
    const sorvane::extensions::CmarkParserOwner parser(cmark_parser_new(CMARK_OPT_UNSAFE));
    cmark_parser_attach_syntax_extension(parser.get(), extension);
    cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
    const sorvane::extensions::CmarkNodeOwner document(cmark_parser_finish(parser.get()));
    // Without CMARK_OPT_UNSAFE cmark writes a comment in place of raw HTML, and the div would be
    // lost.
    const sorvane::platform::HeapText html(
        cmark_render_html(document.get(), CMARK_OPT_UNSAFE, cmark_parser_get_syntax_extensions(parser.get())));
    // Copied here because html frees its buffer at the end of the block.
    page = html.get();
  }

  EXPECT_THAT(page, HasSubstr("<div align=\"center\">\n<img src=\"" + data_url(kImages / "logo.svg") + "\">\n"));
  EXPECT_THAT(page, HasSubstr("<h1>Title</h1>\n</div>\n"));
  EXPECT_THAT(page, HasSubstr("<img src=\"" + data_url(kImages / "img/pixel.png") + "\" alt=\"p\""));
}

// The sample README through the whole pipeline: every local image embedded,
// the centred div kept as written.
class ImageCallbacksInPipeline : public sorvane::rendering::test::PipelineTest {
 protected:
  // The README's relative sources resolve against its own folder, which is why data_url on files
  // in kImages gives the expected values.
  std::string render_readme(bool raw_html) {
    settings().unsafeHTMLOption = raw_html;
    ::testing::internal::CaptureStderr();
    std::string body = settings().render(kImages / "README.md", sorvane::rendering::Appearance::light, std::nullopt);
    stderr_ = ::testing::internal::GetCapturedStderr();
    return body;
  }
  std::string stderr_;
};

TEST_F(ImageCallbacksInPipeline, ReadmeWithRawHtmlEmbedsEveryLocalImage) {
  const std::string svg = data_url(kImages / "logo.svg");
  const std::string png = data_url(kImages / "img/pixel.png");
  const std::string jpeg = data_url(kImages / "photo.jpg");
  const std::string body = render_readme(true);
  EXPECT_THAT(body, HasSubstr("<div align=\"center\">\n<img src=\"" + svg + "\" width=\"64\">\n<img src=\"" + png +
                                  "\" alt=\"pixel\">\n"));
  EXPECT_THAT(body, ::testing::ContainsRegex("Sample project</h1>\n</div>\n"));
  EXPECT_THAT(body, HasSubstr("<img src=\"" + jpeg + "\" alt=\"photo\""));
  EXPECT_THAT(body, HasSubstr("<img src=\"" + svg + "\" alt=\"vector\" title=\"the logo\""));
  // The remote image shares a block with a local one: the local source is replaced and the remote
  // one stays as written.
  EXPECT_THAT(body, HasSubstr("<p align=\"center\"><img src=\"" + jpeg +
                                  "\"> <img src=\"https://example.com/remote.png\"></p>"));
  EXPECT_EQ(stderr_, "");
}

TEST_F(ImageCallbacksInPipeline, ReadmeWithoutRawHtmlKeepsImagesTheRendererWouldBlank) {
  const std::string body = render_readme(false);
  // Without the unsafe option cmark blanks data: URLs other than those of PNG, GIF, JPEG and WebP
  // images. The PNG can therefore be embedded, while the SVG has to keep its file name or it would
  // end up with an empty source.
  EXPECT_THAT(body, HasSubstr("<img src=\"" + data_url(kImages / "img/pixel.png") + "\" alt=\"pixel\""));
  EXPECT_THAT(body, HasSubstr("<img src=\"logo.svg\" alt=\"vector\""));
  EXPECT_EQ(stderr_, "");
}

}  // namespace
