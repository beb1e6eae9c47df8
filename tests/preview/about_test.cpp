// The About window's fields and credits.
#include "preview/about_view_controller.hpp"

#include <cmark-gfm.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace sorvane::preview {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

struct Icon final : ImageView {
  void show_application_icon() override { shown = true; }
  bool shown = false;
};
// The starting text is given by the test, so a field the controller leaves alone can be told from
// one it sets to an empty string.
struct Field final : TextField {
  explicit Field(std::string initial) : text(std::move(initial)) {}
  std::string stringValue() const override { return text; }
  void setStringValue(const std::string &value) override { text = value; }
  std::string text;
};
// A refused text leaves html as it was, which lets a test see that the earlier contents survive.
struct Credits final : TextView {
  bool set_html(const std::string &utf8) override {
    if (!accepts) return false;
    html = utf8;
    return true;
  }
  bool accepts = true;
  std::string html = "from the interface file";
};

// The copy comes from malloc and has to be released with free. Null passes through, since strdup
// must not be given null and the tests use it for an engine that has no answer.
char *heap(const char *text) { return text ? strdup(text) : nullptr; }

// The callbacks capture the fixture and read its members when they are called. A test can
// therefore change info, text_colour, version or website and call load again without rebuilding
// sources.
class AboutTest : public ::testing::Test {
 protected:
  AboutTest() {
    sources.infoDictionary = [this] { return info; };
    sources.textColor = [this] { return text_colour; };
    sources.textBackgroundColor = [] { return platform::colour::Colour::srgb(1, 1, 1); };
    sources.engines = [this] {
      EngineTexts engines;
      engines.highlight_version = [this] {
        // Counted before the answer is made, so a call that yields null counts too.
        ++version_calls;
        return heap(version);
      };
      engines.highlight_website = [this] {
        ++website_calls;
        return heap(website);
      };
      engines.lua_info = [] { return "Lua 5.4.4  Copyright (C) 1994-2022 Lua.org, PUC-Rio"; };
      engines.cmark_version_string = "0.29.0.gfm.0";
      engines.cmark_version = 1900544;
      return engines;
    };
  }

  // Each call makes a new controller over the same views. They are attached before viewDidLoad
  // because that is the step that fills them, and the fixture keeps them, so their contents can be
  // read after the controller is gone. Text from an earlier load stays in a view until something
  // overwrites it.
  void load() {
    AboutViewController controller(sources);
    controller.imageView = icon;
    controller.titleField = title;
    controller.versionField = version_;
    controller.copyrightField = copyright;
    controller.infoTextView = credits;
    controller.viewDidLoad();
  }

  AboutSources sources;
  std::optional<nlohmann::json> info = nlohmann::json{{"CFBundleShortVersionString", "1.0.0"},
                                                      {"CFBundleVersion", "7"},
                                                      {"CFBundleExecutable", "Sorvane"},
                                                      {"NSHumanReadableCopyright", "Copyright © 2025"}};
  // Chosen to exercise the conversion to hexadecimal: 10 / 255 gives 0A, 0 gives 00, and 0.5 is
  // 127.5 on a scale of 255, which rounds up to 128, or 80. The credits then carry #0A0080.
  platform::colour::Colour text_colour = platform::colour::Colour::srgb(10 / 255.0, 0, 0.5);
  const char *version = "3.61";
  const char *website = "http://www.andre-simon.de/";
  int version_calls = 0;
  int website_calls = 0;
  std::shared_ptr<Icon> icon = std::make_shared<Icon>();
  std::shared_ptr<Field> title = std::make_shared<Field>("Title from the interface file");
  std::shared_ptr<Field> version_ = std::make_shared<Field>("");
  std::shared_ptr<Field> copyright = std::make_shared<Field>("");
  std::shared_ptr<Credits> credits = std::make_shared<Credits>();
};

TEST_F(AboutTest, FillsEveryView) {
  load();
  EXPECT_TRUE(icon->shown);
  EXPECT_EQ(title->text, "Sorvane");
  EXPECT_EQ(version_->text, "Version 1.0.0 (7)");
  EXPECT_EQ(copyright->text, "Copyright © 2025");
  EXPECT_THAT(credits->html, StartsWith("<div style='font-family: -apple-system; text-align: center; color: #0A0080; "
                                        "background-color: #FFFFFF'><b>Developer</b><br />"));
  EXPECT_THAT(credits->html, HasSubstr("<b>Libraries</b><br />cmark-gfm version 0.29.0.gfm.0 (1900544) ("));
  EXPECT_THAT(credits->html,
              HasSubstr("highlight 3.61 (<a href=\"http://www.andre-simon.de/\">http://www.andre-simon.de/</a>)<br />\n"
                        "Lua 5.4.4  Copyright (C) 1994-2022 Lua.org, PUC-Rio<br />\n"));
  EXPECT_THAT(credits->html, HasSubstr("PCRE2 (<a href="));
  EXPECT_THAT(credits->html, HasSubstr("<br />\n\u2014\u2014\u2014<br />\n<br />\nThanks to "));
  EXPECT_THAT(credits->html, EndsWith(" for the app icon and CSS style.<br />\n</div>"));
}

// A missing version string leaves its place empty but keeps the frame around it, hence the two
// spaces and the empty parentheses in "Version  ()". A missing executable name gives the title
// Sorvane, while a missing dictionary leaves the title untouched and clears the other two fields.
TEST_F(AboutTest, BundleInformationFallbacks) {
  struct Case {
    std::string name;
    std::optional<nlohmann::json> info;
    std::string title, version, copyright;
  };
  const std::vector<Case> cases = {
      {"no version keys", nlohmann::json{{"CFBundleExecutable", "Sorvane"}}, "Sorvane", "Version  ()", ""},
      {"no executable", nlohmann::json{{"CFBundleVersion", "7"}}, "Sorvane", "Version  (7)", ""},
      {"number values count as missing",
       nlohmann::json{{"CFBundleExecutable", "App"}, {"CFBundleVersion", 7}, {"NSHumanReadableCopyright", 1}},
       "App", "Version  ()", ""},
      {"no dictionary", std::nullopt, "Title from the interface file", "", ""},
  };
  for (const Case &c : cases) {
    title->text = "Title from the interface file";
    // Stale text in both fields shows whether load really clears them; starting from empty
    // strings, a skipped assignment would pass unnoticed.
    version_->text = copyright->text = "set before";
    info = c.info;
    load();
    EXPECT_EQ(title->text, c.title) << c.name;
    EXPECT_EQ(version_->text, c.version) << c.name;
    EXPECT_EQ(copyright->text, c.copyright) << c.name;
  }
}

// An empty website and a null one give the same row, with the space after the version kept and no
// link. A null version drops the whole row.
TEST_F(AboutTest, HighlightRowFollowsWhatTheEngineGives) {
  website = "";
  load();
  EXPECT_THAT(credits->html, HasSubstr("(1900544) (<a href=\"https://github.com/github/cmark-gfm\">"));
  EXPECT_THAT(credits->html, HasSubstr(")<br />\nhighlight 3.61 <br />\nLua 5.4.4"));

  website = nullptr;
  load();
  EXPECT_THAT(credits->html, HasSubstr(")<br />\nhighlight 3.61 <br />\nLua 5.4.4"));

  version = nullptr;
  // The two loads above have already asked for the website, so the count starts again before the
  // case that must not ask.
  website_calls = 0;
  load();
  EXPECT_THAT(credits->html, Not(HasSubstr("highlight ")));
  EXPECT_EQ(website_calls, 0) << "no website asked for without a version";
}

TEST_F(AboutTest, ColoursThatCannotBeConvertedFallBack) {
  text_colour = platform::colour::Colour::pattern();
  sources.textBackgroundColor = [] { return platform::colour::Colour::pattern(); };
  load();
  // The fallback for the background is written in small letters, whereas a converted white comes
  // out as #FFFFFF. The match therefore tells the fallback from a conversion that happened to give
  // white.
  EXPECT_THAT(credits->html, HasSubstr("color: #000000; background-color: #ffffff'>"));
}

TEST_F(AboutTest, CreditsThatCannotBeShownLeaveTheTextViewAndFillTheRest) {
  // The refusal comes from set_html, so this also shows that a false return does not stop the
  // other views from being filled.
  credits->accepts = false;
  load();
  EXPECT_EQ(credits->html, "from the interface file");
  EXPECT_TRUE(icon->shown);
  EXPECT_EQ(title->text, "Sorvane");
  EXPECT_EQ(version_->text, "Version 1.0.0 (7)");
  EXPECT_EQ(copyright->text, "Copyright © 2025");
}

// This one asks the linked libraries instead of the fixture's texts, so the expected cmark-gfm
// version is read from the library at run time and does not tie the test to a release.
TEST(AboutEngines, RunningEnginesReportTheirVersions) {
  const EngineTexts engines = EngineTexts::running();
  EXPECT_EQ(engines.cmark_version_string, cmark_version_string());
  EXPECT_EQ(engines.cmark_version, cmark_version());
  const std::string credits = about_credits("#000000", "#FFFFFF", engines);
  EXPECT_THAT(credits, HasSubstr("cmark-gfm version " + engines.cmark_version_string + " (" +
                                 std::to_string(engines.cmark_version) + ") ("));
  EXPECT_THAT(credits, HasSubstr("<br />\nhighlight "));
  // The prefix leaves the last part of the version open, so another 5.4 release passes.
  EXPECT_THAT(credits, HasSubstr("Lua 5.4"));
}

}  // namespace
}  // namespace sorvane::preview
