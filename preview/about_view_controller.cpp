/*
 * Fills the About window's views from the sources the controller was given. viewDidLoad sets the
 * icon and the labels from the bundle's information, then makes the credits page in the theme's
 * colours and hands it to the text view. The outlets are weak, so a view that is not connected or
 * already gone is skipped.
 */
#include "preview/about_view_controller.hpp"

#include "rendering/css_colour.hpp"

#include <string>

namespace sorvane::preview {

namespace {

// A key counts only when it holds a text.
std::optional<std::string> text_value(const nlohmann::json &dictionary, const char *key) {
  const auto found = dictionary.find(key);
  if (found == dictionary.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

void set_text(const std::weak_ptr<TextField> &outlet, const std::string &text) {
  if (auto field = outlet.lock()) field->setStringValue(text);
}

// The fallback serves both when no source is set and when the colour gives no CSS text.
std::string css_or(const std::function<platform::colour::Colour()> &source, const char *fallback) {
  if (!source) return fallback;
  return rendering::css(source()).value_or(fallback);
}

}  // namespace

void AboutViewController::viewDidLoad() {
  if (auto image = imageView.lock()) image->show_application_icon();

  const std::optional<nlohmann::json> info = sources_.infoDictionary ? sources_.infoDictionary() : std::nullopt;
  if (info && info->is_object()) {
    const std::string short_version = text_value(*info, "CFBundleShortVersionString").value_or("");
    const std::string build = text_value(*info, "CFBundleVersion").value_or("");
    set_text(titleField, text_value(*info, "CFBundleExecutable").value_or("Sorvane"));
    // Short version 1.2 and build 34 give "Version 1.2 (34)".
    set_text(versionField, "Version " + short_version + " (" + build + ")");
    set_text(copyrightField, text_value(*info, "NSHumanReadableCopyright").value_or(""));
  } else {
    // The title is not touched here, so it keeps the text its label was built with.
    set_text(versionField, "");
    set_text(copyrightField, "");
  }

  const std::string foreground = css_or(sources_.textColor, "#000000");
  const std::string background = css_or(sources_.textBackgroundColor, "#ffffff");
  // The engines source is called without a test, so it must hold a function; AboutSources sets
  // EngineTexts::running by default.
  const std::string credits = about_credits(foreground, background, sources_.engines());
  // A page that cannot be shown leaves the text view as it was.
  if (auto text = infoTextView.lock()) text->set_html(credits);
}

}  // namespace sorvane::preview
