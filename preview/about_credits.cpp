/*
 * Builds the credits of the About window as one HTML string. EngineTexts::running gathers the real
 * engine functions and the cmark-gfm version, and about_credits calls them while it joins the rows
 * in the order they are shown. The link and row helpers only put text together, so the page can be
 * made without a window or a web view.
 */
#include "preview/about_credits.hpp"
#include "platform/heap_text.hpp"

#include "tintara/tintara.h"

#include <cmark-gfm.h>

#include <cstdlib>
#include <memory>

namespace sorvane::preview {

namespace {

using sorvane::platform::HeapText;

// Both arguments go into the markup as they are, so they must already be fit for an HTML attribute
// and for text.
std::string link(const std::string &address, const std::string &text) {
  return "<a href=\"" + address + "\">" + text + "</a>";
}
std::string link(const std::string &address) { return link(address, address); }

std::string library_row(const std::string &name, const std::string &page) {
  return name + " (" + link(page) + ")<br />\n";
}

// Empty when the engine gives no version.
std::string highlight_row(const EngineTexts &engines) {
  // Calling an empty std::function throws, so each one is tested first. The text is the caller's
  // to free, which is why a HeapText holds it.
  HeapText version(engines.highlight_version ? engines.highlight_version() : nullptr);
  if (!version) return "";
  HeapText website(engines.highlight_website ? engines.highlight_website() : nullptr);
  const std::string web = website ? website.get() : "";
  // Version 4.1 with website W gives "highlight 4.1 (link to W)"; without a website the brackets
  // go too.
  const std::string web_part = web.empty() ? "" : "(" + link(web) + ")";
  return "highlight " + std::string(version.get()) + " " + web_part + "<br />\n";
}

}  // namespace

EngineTexts EngineTexts::running() {
  EngineTexts engines;
  // The functions are stored, not called: their texts are fetched when about_credits runs, while
  // the two cmark values are read here.
  engines.highlight_version = get_highlight_version;
  engines.highlight_website = get_highlight_website;
  engines.lua_info = get_lua_info;
  engines.cmark_version_string = ::cmark_version_string();
  engines.cmark_version = ::cmark_version();
  return engines;
}

std::string about_credits(const std::string &foreground, const std::string &background, const EngineTexts &engines) {
  // Unlike the highlight texts, this one is only borrowed and must not be freed.
  const char *lua = engines.lua_info ? engines.lua_info() : nullptr;
  // The style attribute stands in single quotes, so neither colour may contain one.
  std::string html = "<div style='font-family: -apple-system; text-align: center; color: " + foreground +
                     "; background-color: " + background + "'>";
  html += "<b>Developer</b><br />" + link("https://sorvane.org/", "The Sorvane developers") + "<br />" +
          link("https://sorvane.org/source/") + "<br /><br />";
  html += "<b>Libraries</b><br />";
  html += "cmark-gfm version " + engines.cmark_version_string + " (" + std::to_string(engines.cmark_version) + ") (" +
          link("https://github.com/github/cmark-gfm") + ")<br />\n";
  html += highlight_row(engines);
  // Without a Lua text the row stays as an empty line.
  html += std::string(lua ? lua : "") + "<br />\n";
  html += library_row("Linguist language data", "https://github.com/github-linguist/linguist");
  html += library_row("PCRE2", "https://github.com/PCRE2Project/pcre2");
  html += library_row("JPCRE2", "https://github.com/jpcre2/jpcre2");
  html += library_row("LibYAML", "https://pyyaml.org/wiki/LibYAML");
  html += library_row("Gumbo", "https://codeberg.org/gumbo-parser/gumbo-parser");
  html += "<br />\n\u2014\u2014\u2014<br />\n<br />\n";
  html += "Thanks to the Sorvane artists (" + link("https://sorvane.org/artwork/") +
          ") for the app icon and CSS style.<br />\n";
  html += "</div>";
  return html;
}

}  // namespace sorvane::preview
