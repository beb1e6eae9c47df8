// How long after a save the previewer's window has the new page: a copy of
// a Markdown file is shown in a window that follows it, then rewritten in
// place (as an editor saves) once the window has been quiet for a while; the
// time runs from the writer's close to the web view's end of the new page's
// load. Run under a display: `xvfb-run -a bench/preview_save_to_shown FILE [ROUNDS]`.
#include "platform/bundle/bundle.hpp"
#include "platform/webview/gtk_toolkit.hpp"
#include "platform/webview/gtk_web_view.hpp"
#include "preview/preview_window.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace sorvane;
using Clock = std::chrono::steady_clock;

bool spin_until(const std::function<bool()> &done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void spin_for(std::chrono::milliseconds time) {
  const auto end = Clock::now() + time;
  spin_until([&] { return Clock::now() > end; });
}

struct Loads {
  int finished = 0;
  Clock::time_point last;
};

void on_load_changed(WebKitWebView *, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto &loads = *static_cast<Loads *>(data);
  ++loads.finished;
  loads.last = Clock::now();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2 || !gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "usage (under a display): preview_save_to_shown FILE [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  char folder_template[] = "/tmp/preview-save-XXXXXX";
  const fs::path folder = mkdtemp(folder_template);
  const fs::path file = folder / "document.md";
  std::ofstream(file, std::ios::binary) << text;

  rendering::Settings &settings = rendering::Settings::shared();
  settings.setResourceBundle(*platform::Bundle::open(fs::path(SORVANE_APP_DIR) / "Contents" / "Resources"));
  platform::webview::GtkToolkit toolkit;
  preview::PreviewEnvironment environment;
  environment.toolkit = &toolkit;
  int reports = 0;
  {
    preview::PreviewWindow window(preview::PreviewViewController::make(environment));
    window.preview_following(file, [&](const auto &) { ++reports; });
    auto *view = dynamic_cast<platform::webview::GtkWebView *>(window.controller().webView().get());
    if (view == nullptr) return 1;
    Loads loads;
    g_signal_connect(view->webkit_view(), "load-changed", G_CALLBACK(on_load_changed), &loads);
    if (!spin_until([&] { return loads.finished > 0; })) return 1;

    std::vector<double> milliseconds;
    for (int round = 0; round < rounds; ++round) {
      spin_for(std::chrono::milliseconds(400));  // quiet, and the last burst long over
      const int before = loads.finished;
      {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text << "\nSaved " << round << ".\n";
      }
      const auto saved = Clock::now();
      if (!spin_until([&] { return loads.finished > before; })) return 1;
      milliseconds.push_back(std::chrono::duration<double, std::milli>(loads.last - saved).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%zu saves of %zu bytes: median %.1f ms, min %.1f, max %.1f\n", milliseconds.size(), text.size(),
                milliseconds[milliseconds.size() / 2], milliseconds.front(), milliseconds.back());
  }
  fs::remove_all(folder);
  return 0;
}
