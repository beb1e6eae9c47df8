#include "rendering/image_callbacks.hpp"
#include "platform/c_boundary.hpp"
#include "platform/heap_text.hpp"

#include "rendering/gumbo_owner.hpp"
#include "rendering/html_escape.hpp"
#include "rendering/html_nesting.hpp"
#include "rendering/log_categories.hpp"
#include "rendering/settings.hpp"
#include "tintara/guessing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::rendering {
namespace {

using OwnedText = sorvane::platform::HeapText;

// One src attribute of the original text: where its value stands (with its
// quotes) and what it decodes to.
struct SourceAttribute {
  // In <img src="a&amp;b.png"> the offset is 9 and the length 13, both quotes included, while the
  // value is a&b.png.
  std::size_t offset;
  std::size_t length;
  std::string value;
};

void collect_img_source(const GumboLibrary &gumbo, const GumboElement &element, std::string_view html,
                        std::vector<SourceAttribute> &sources) {
  const GumboAttribute *src = gumbo.get_attribute(&element.attributes, "src");
  if (src == nullptr) {
    return;
  }
  const GumboStringPiece &written = src->original_value;
  const char *begin = html.data();
  // Only attributes that stand in the original text can be spliced there.
  if (written.data != nullptr && written.length > 0 && written.data >= begin &&
      written.data + written.length <= begin + html.size()) {
    sources.push_back({static_cast<std::size_t>(written.data - begin), written.length, src->value});
  }
}

// A walk with a list of its own instead of the call stack, however deep the tree.
void collect_img_sources(const GumboLibrary &gumbo, const GumboNode *root, std::string_view html,
                         std::vector<SourceAttribute> &sources) {
  std::vector<const GumboNode *> pending{root};
  while (!pending.empty()) {
    const GumboNode *node = pending.back();
    pending.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) {
      continue;
    }
    const GumboElement &element = node->v.element;
    if (element.tag == GUMBO_TAG_IMG) {
      collect_img_source(gumbo, element, html, sources);
    }
    for (unsigned int i = element.children.length; i > 0; --i) {
      pending.push_back(static_cast<const GumboNode *>(element.children.data[i - 1]));
    }
  }
}

bool img_sources(std::string_view html, std::vector<SourceAttribute> &sources, std::string &error) {
  if (nests_deeper_than(html, kMaxRawHtmlNesting)) {
    error = "elements nested more than " + std::to_string(kMaxRawHtmlNesting) + " deep";
    return false;
  }
  const GumboLibrary *gumbo = gumbo_library();
  if (gumbo == nullptr) {
    error = "the HTML parser (libgumbo.so.1) cannot be loaded";
    return false;
  }
  GumboOptions options = *gumbo->default_options;
  options.fragment_context = GUMBO_TAG_BODY;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  GumboOutputOwner parsed(gumbo->parse_with_options(&options, html.data(), html.size()));
  if (!parsed || parsed->root == nullptr) {
    error = "the HTML parser gave no document";
    return false;
  }
  collect_img_sources(*gumbo, parsed->root, html, sources);
  return true;
}

// Empty values, web addresses and data URLs are not looked up on disk. Comparing from position 0
// is limited to the value's length, so a value shorter than the prefix simply differs.
bool is_left_alone(const std::string &value) {
  auto starts = [&value](std::string_view prefix) { return value.compare(0, prefix.size(), prefix) == 0; };
  return value.empty() || starts("http") || starts("HTTP") || starts("data:");
}

// The value as one path component below the working directory (the current
// directory when there is none): a leading "/" still lands below it.
std::string image_path(const std::string &value, const char *working_directory) {
  // "/img/a.png" with the directory "/docs" gives "/docs/img/a.png". For a value of slashes only,
  // the search finds nothing and the minimum makes the component empty instead of letting substr
  // throw.
  const std::string component = value.substr(std::min(value.find_first_not_of('/'), value.size()));
  if (working_directory == nullptr || *working_directory == '\0') {
    return component;
  }
  std::string path(working_directory);
  if (path.back() != '/') {
    path += '/';
  }
  return path + component;
}

// Asks only whether the path can be reached, so a folder passes as well; reading the image is left
// to get_base64_image.
bool something_exists_at(const std::string &path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

std::string quoted_attribute_value(std::string_view value) { return "\"" + html_escape(value) + "\""; }

std::optional<std::string> data_url_for(const SourceAttribute &source, const char *working_directory) {
  if (is_left_alone(source.value)) {
    return std::nullopt;
  }
  const std::string path = image_path(source.value, working_directory);
  if (!something_exists_at(path)) {
    OSLog::rendering().error("Image %{private}@ not found!", source.value);
    return std::nullopt;
  }
  const OwnedText data_url(get_base64_image(path.c_str(), mimeTypeCallback, nullptr));
  if (!data_url) {
    return std::nullopt;  // get_base64_image has said why
  }
  // Copied into a string, because the heap text does not outlive this function.
  return std::string(data_url.get());
}

// The HTML with the converted sources spliced in, or none when no source was
// converted.
std::optional<std::string> rewritten(const std::string &html, const char *working_directory) {
  std::vector<SourceAttribute> sources;
  if (std::string reason; !img_sources(html, sources, reason)) {
    OSLog::rendering().error("Error processing html: %{public}@!", reason);
    return std::nullopt;
  }
  std::sort(sources.begin(), sources.end(),
            [](const SourceAttribute &a, const SourceAttribute &b) { return a.offset < b.offset; });
  sources.erase(std::unique(sources.begin(), sources.end(),
                            [](const SourceAttribute &a, const SourceAttribute &b) { return a.offset == b.offset; }),
                sources.end());
  // In document order, so that the page's image budget goes to the first
  // images and the messages follow the text.
  std::vector<std::optional<std::string>> data_urls;
  data_urls.reserve(sources.size());
  for (const SourceAttribute &source : sources) data_urls.push_back(data_url_for(source, working_directory));
  std::string result = html;
  bool changed = false;
  // Spliced from the end, so that the offsets of the earlier attributes stay valid.
  for (std::size_t i = sources.size(); i > 0; --i) {
    if (const std::optional<std::string> &data_url = data_urls[i - 1]) {
      result.replace(sources[i - 1].offset, sources[i - 1].length, quoted_attribute_value(*data_url));
      changed = true;
    }
  }
  return changed ? std::optional<std::string>(std::move(result)) : std::nullopt;
}

// The callbacks are registered with a null context, so the bundle comes from the shared settings
// and not from those of the running render.
std::optional<std::filesystem::path> bundled_magic_database() {
  return Settings::shared().resourceBundle().pathForResource("magic", "mgc");
}

}  // namespace

// Without a type the image keeps its source.
char *mimeTypeCallback(const char *path, void * /*context*/) {
  return platform::at_c_boundary(OSLog::rendering(), "The MIME type of an image file", nullptr, [&] {
    const std::optional<std::filesystem::path> database = bundled_magic_database();
    return magic_get_mime_by_file(path, database ? database->c_str() : nullptr);
  });
}

char *mime_type_of_bytes_callback(const char * /*path*/, const unsigned char *bytes, size_t length, void * /*context*/) {
  return platform::at_c_boundary(OSLog::rendering(), "The MIME type of an image", nullptr, [&] {
    const std::optional<std::filesystem::path> database = bundled_magic_database();
    return magic_get_mime_by_buffer(bytes, length, database ? database->c_str() : nullptr);
  });
}

void unsafeHTMLProcessorCallback(cmark_syntax_extension * /*extension*/, const char *html,
                                 const char *workingDirectory, void * /*context*/, char **out) {
  if (html == nullptr) {
    return;
  }
  platform::at_c_boundary(OSLog::rendering(), "The rewriting of raw HTML", [&] {
    try {
      const std::optional<std::string> result = rewritten(html, workingDirectory);
      if (result && out != nullptr) {
        *out = ::strdup(result->c_str());
      }
    } catch (const std::exception &error) {
      OSLog::rendering().error("Error parsing html: %{public}@!", error.what());
    }
  });
}

}  // namespace sorvane::rendering
