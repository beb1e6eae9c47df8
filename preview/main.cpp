// lumeris: previews a Markdown file or text bundle in a window, writes the
// page of a data-based preview, or shows the About window.
#include "platform/bundle/bundle.hpp"
#include "platform/product.h"
#include "platform/webview/gtk_toolkit.hpp"
#include "preview/about_window.hpp"
#include "preview/preview_window.hpp"
#include "rendering/ending_signals.hpp"
#include "rendering/settings.hpp"

#include <gtk/gtk.h>

#include <cstring>
#include <iostream>
#include <string>

namespace {

using namespace sorvane;

constexpr const char *kUsage =
    "Usage: lumeris FILE          preview a Markdown file or text bundle in a window\n"
    "       lumeris --data FILE   write the preview's HTML page to standard output\n"
    "       lumeris --about       show the About window\n";

void use_application_resources() {
  if (auto application = platform::Bundle::withIdentifier(SORVANE_BUNDLE_IDENTIFIER))
    rendering::Settings::appBundleUrl = application->resourcePath();
}

// The application icon lies in the resource folder, which no icon theme knows
// when the program runs from the build tree.
void find_application_icon() {
  if (rendering::Settings::appBundleUrl)
    gtk_icon_theme_append_search_path(gtk_icon_theme_get_default(), rendering::Settings::appBundleUrl->c_str());
}

bool open_display(int &argc, char **&argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "lumeris: cannot open the display\n";
    return false;
  }
  find_application_icon();
  preview::follow_desktop_interface_style();
  return true;
}

int show_preview(int argc, char **argv, const std::filesystem::path &file) {
  if (!open_display(argc, argv)) return 1;
  platform::webview::GtkToolkit toolkit;
  preview::PreviewEnvironment environment;
  environment.toolkit = &toolkit;
  preview::PreviewWindow window(preview::PreviewViewController::make(environment));
  gtk_window_set_title(window.window(), file.filename().c_str());
  g_signal_connect(window.window(), "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // The window shows what went wrong and stays, so that a file that comes
  // back or is mended shows.
  window.preview_following(file, [](const std::optional<platform::quicklook::Error> &error) {
    if (error) std::cerr << "lumeris: " << error->localizedDescription << std::endl;
  });
  gtk_main();
  return 0;
}

int show_about(int argc, char **argv) {
  if (!open_display(argc, argv)) return 1;
  preview::AboutViewController content(preview::desktop_about_sources());
  preview::AboutWindowController about;
  about.loadWindow(content);
  g_signal_connect(about.window(), "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  about.showWindow();
  gtk_main();
  return 0;
}

int write_data(const std::filesystem::path &file) {
  preview::PreviewEnvironment environment;
  auto controller = preview::PreviewViewController::make(environment);
  return preview::write_data_preview(*controller, file, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char **argv) {
  rendering::remove_code_folder_on_ending_signals();
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::cout << kUsage;
    return 0;
  }
  use_application_resources();
  if (argc == 2 && first == "--about") return show_about(argc, argv);
  if (argc == 3 && first == "--data") return write_data(argv[2]);
  if (argc == 2 && !first.starts_with("--")) return show_preview(argc, argv, first);
  std::cerr << kUsage;
  return 1;
}
