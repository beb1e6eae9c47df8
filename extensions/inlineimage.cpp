/*
 * Replaces the images of a parsed document with data URLs, and lets a host callback rewrite its
 * raw HTML. The settings live in the extension's private data: setters create them if needed,
 * getters only look. For a document, make_pass binds those settings and the parser's raw HTML
 * option into an ImageEmbedding, whose visit handles one node at a time. Settings and path copies
 * use cmark's default allocator, while the replacement texts for nodes are malloc'd and released
 * with free; the two must not be mixed.
 */
#include "extensions/inlineimage.h"

#include "extensions/cmark_hooks.hpp"
#include "extensions/cmark_owners.hpp"
#include "extensions/document_walk.hpp"
#include "extensions/inlineimage_data_url.hpp"
#include "extensions/inlineimage_pass.hpp"

#include <cmark-gfm.h>
#include <cmark-gfm/parser.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// All-zero means that nothing is set. Only working_directory is owned here; the context pointers
// are borrowed from the host, are never freed, and must stay valid as long as their callbacks may
// run.
struct inlineimage_settings {
  char *working_directory;
  inlineimage_mime_callback mime_callback;
  void *mime_context;
  inlineimage_unsafe_html_processor_callback html_callback;
  void *html_context;
  inlineimage_mime_bytes_callback mime_bytes_callback;
  void *mime_bytes_context;
};

namespace {

// This allocator aborts the process when memory runs out, so its results are used without a null
// check.
cmark_mem *allocator() { return cmark_get_default_mem_allocator(); }

inlineimage_settings *init_settings() {
  return static_cast<inlineimage_settings *>(allocator()->calloc(1, sizeof(inlineimage_settings)));
}

// Has the signature the library wants for freeing private data. The allocator passed in is
// ignored, because the settings were made with allocator() and must go back to it.
void release_settings(cmark_mem * /*unused*/, void *data) {
  auto *settings = static_cast<inlineimage_settings *>(data);
  if (settings == nullptr) {
    return;
  }
  allocator()->free(settings->working_directory);
  *settings = inlineimage_settings{};
  allocator()->free(settings);
}

inlineimage_settings *existing_settings(cmark_syntax_extension *extension) {
  return static_cast<inlineimage_settings *>(cmark_syntax_extension_get_private(extension));
}

// Used by the setters, so that a value can be stored even when the extension has no settings yet.
// New settings are attached together with the function that frees them.
inlineimage_settings *settings_for_writing(cmark_syntax_extension *extension) {
  inlineimage_settings *settings = existing_settings(extension);
  if (settings == nullptr) {
    settings = init_settings();
    cmark_syntax_extension_set_private(extension, settings, release_settings);
  }
  return settings;
}

char *copy_with_allocator(const char *text) {
  const std::size_t size = std::strlen(text) + 1;
  auto *copy = static_cast<char *>(allocator()->calloc(1, size));
  std::memcpy(copy, text, size);
  return copy;
}

// The parser's options are those of the render; the library has no getter.
bool raw_html_allowed(const cmark_parser *parser) { return (parser->options & CMARK_OPT_UNSAFE) != 0; }

void embed_image(cmark_node *node, const inlineimage_settings &settings, bool raw_html) {
  const char *url = cmark_node_get_url(node);
  // An image without a URL has nothing to load and stays as written.
  if (url == nullptr || *url == '\0') {
    return;
  }
  sorvane::extensions::inlineimage::ImageRequest request;
  // The request only points at the node's URL, so the node must not be changed until data_url_for
  // has returned.
  request.url = url;
  request.base_directory = settings.working_directory;
  request.mime_callback = settings.mime_callback;
  request.mime_context = settings.mime_context;
  // Where raw HTML is off, the request is limited to the image types that are acceptable without
  // it.
  request.only_types_safe_without_raw_html = !raw_html;
  if (char *data_url = sorvane::extensions::inlineimage::data_url_for(request)) {
    // The node keeps its own copy, so the text is freed right after. A null result leaves the
    // original URL in place.
    cmark_node_set_url(node, data_url);
    std::free(data_url);
  }
}

void rewrite_html(cmark_syntax_extension *extension, cmark_node *node, const inlineimage_settings &settings) {
  const char *html = cmark_node_get_literal(node);
  char *replacement = nullptr;
  // The callback leaves replacement null to keep the HTML as it is. A text it does supply must
  // come from malloc, as it is released with free below. It gets an empty string instead of null
  // for a node without a literal.
  settings.html_callback(extension, html != nullptr ? html : "", settings.working_directory, settings.html_context,
                         &replacement);
  if (replacement != nullptr) {
    cmark_node_set_literal(node, replacement);
    std::free(replacement);
  }
}

// Embeds the local images of a parsed document. Relative paths resolve
// against the settings' folder without changing the process's directory.
class ImageEmbedding : public sorvane::extensions::DocumentPass {
 public:
  // The settings are held by reference and must outlive the pass. The bytes callback is read once,
  // here, to build pass_; the other settings are read again at each node.
  ImageEmbedding(cmark_syntax_extension *extension, const inlineimage_settings &settings, bool raw_html)
      : extension_(extension),
        settings_(settings),
        raw_html_(raw_html),
        pass_(settings.mime_bytes_callback, settings.mime_bytes_context) {}

  void visit(cmark_node *node) override {
    const cmark_node_type type = cmark_node_get_type(node);
    if (type == CMARK_NODE_IMAGE) {
      embed_image(node, settings_, raw_html_);
    } else if ((type == CMARK_NODE_HTML_BLOCK || type == CMARK_NODE_HTML_INLINE) && settings_.html_callback) {
      rewrite_html(extension_, node, settings_);
    }
  }

 private:
  cmark_syntax_extension *extension_;
  const inlineimage_settings &settings_;
  bool raw_html_;
  // The images of raw HTML, which the host's callback embeds, share it too.
  sorvane::extensions::inlineimage::ImagePass pass_;
};

std::unique_ptr<sorvane::extensions::DocumentPass> make_pass(cmark_syntax_extension *extension, cmark_parser *parser,
                                                             cmark_node *) {
  const inlineimage_settings *settings = existing_settings(extension);
  if (settings == nullptr) {
    // Static because the pass keeps a reference to it after this function returns; a local object
    // would be gone by then.
    static const inlineimage_settings kNothingSet{};
    settings = &kNothingSet;
  }
  // With no parser to ask, raw HTML counts as not allowed, the stricter of the two cases.
  return std::make_unique<ImageEmbedding>(extension, *settings, parser != nullptr && raw_html_allowed(parser));
}

}  // namespace

extern "C" cmark_syntax_extension *create_inlineimage_extension(void) {
  cmark_syntax_extension *extension = cmark_syntax_extension_new("inlineimage");
  sorvane::extensions::walks_document(extension, make_pass);
  // Attached at creation, so the settings are released together with the extension.
  cmark_syntax_extension_set_private(extension, init_settings(), release_settings);
  cmark_syntax_extension_set_postprocess_func(extension,
                                              sorvane::extensions::cmark_hook<sorvane::extensions::walk_document>);
  return extension;
}

extern "C" void cmark_syntax_extension_inlineimage_set_wd(cmark_syntax_extension *extension, const char *path) {
  inlineimage_settings *settings = settings_for_writing(extension);
  // Copied before the old text is freed: the path may be what the getter returned.
  char *copy = path != nullptr ? copy_with_allocator(path) : nullptr;
  allocator()->free(settings->working_directory);
  // A null path clears the folder, and the getter then returns null.
  settings->working_directory = copy;
}

extern "C" void cmark_syntax_extension_inlineimage_set_mime_callback(cmark_syntax_extension *extension,
                                                                     inlineimage_mime_callback callback,
                                                                     void *context) {
  inlineimage_settings *settings = settings_for_writing(extension);
  // The callback and its context are replaced as a pair, so that a new callback does not meet the
  // context of the old one.
  settings->mime_callback = callback;
  settings->mime_context = context;
}

extern "C" void cmark_syntax_extension_inlineimage_set_mime_bytes_callback(cmark_syntax_extension *extension,
                                                                           inlineimage_mime_bytes_callback callback,
                                                                           void *context) {
  inlineimage_settings *settings = settings_for_writing(extension);
  settings->mime_bytes_callback = callback;
  settings->mime_bytes_context = context;
}

extern "C" void cmark_syntax_extension_inlineimage_set_unsafe_html_processor_callback(
    cmark_syntax_extension *extension, inlineimage_unsafe_html_processor_callback callback, void *context) {
  inlineimage_settings *settings = settings_for_writing(extension);
  settings->html_callback = callback;
  settings->html_context = context;
}

// The text still belongs to the settings: it is valid until the folder is set again or the
// extension is freed, and the caller must not free it.
extern "C" const char *cmark_syntax_extension_inlineimage_get_wd(cmark_syntax_extension *extension) {
  const inlineimage_settings *settings = existing_settings(extension);
  return settings != nullptr ? settings->working_directory : nullptr;
}

// Like the getters below, gives null both when the extension has no settings and when this one was
// not set.
extern "C" inlineimage_mime_callback cmark_syntax_extension_inlineimage_get_mime_callback(
    cmark_syntax_extension *extension) {
  const inlineimage_settings *settings = existing_settings(extension);
  return settings != nullptr ? settings->mime_callback : nullptr;
}

extern "C" void *cmark_syntax_extension_inlineimage_get_mime_context(cmark_syntax_extension *extension) {
  const inlineimage_settings *settings = existing_settings(extension);
  return settings != nullptr ? settings->mime_context : nullptr;
}

extern "C" inlineimage_unsafe_html_processor_callback
cmark_syntax_extension_inlineimage_get_unsafe_html_processor_callback(cmark_syntax_extension *extension) {
  const inlineimage_settings *settings = existing_settings(extension);
  return settings != nullptr ? settings->html_callback : nullptr;
}

extern "C" void *cmark_syntax_extension_inlineimage_get_unsafe_html_context(cmark_syntax_extension *extension) {
  const inlineimage_settings *settings = existing_settings(extension);
  return settings != nullptr ? settings->html_context : nullptr;
}
