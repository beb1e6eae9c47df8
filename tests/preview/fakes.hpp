// Stand-ins for the toolkit, the main queue and the link launcher, so the
// controller runs without a display or a bus.
#pragma once

#include "platform/dispatch/main_queue.hpp"
#include "platform/webview/toolkit.hpp"
#include "preview/launcher_service.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorvane::preview::test {

using namespace platform::webview;

// Nothing loads by itself: the view records what it is told, and a test plays the engine by
// calling finish, fail or decide.
class FakeWebView final : public WebView {
 public:
  // The configuration stays as it was given, while later calls to setPreferences change the
  // separate copy in preferences_. A test can compare the two.
  FakeWebView(WebViewKind kind, const Rect &frame, const WebViewConfiguration &configuration)
      : kind(kind), frame_(frame), configuration(configuration), preferences_(configuration.preferences) {}

  void loadHTMLString(const std::string &html, const std::optional<std::string> &baseURL) override {
    loads.emplace_back(html, baseURL);
  }
  void reloadHTMLString(const std::string &html, const std::optional<std::string> &baseURL) override {
    // A reload is recorded in loads as well, so the number of ordinary loads is loads.size() minus
    // in_place_loads.
    ++in_place_loads;
    loadHTMLString(html, baseURL);
  }
  Rect frame() const override { return frame_; }
  void setAutoresizingMask(unsigned value) override { mask = value; }
  void setHidden(bool value) override { hidden = value; }
  bool isHidden() const override { return hidden; }
  void set_layer_style(const LayerStyle &style) override { layer = style; }
  void setDrawsBackground(bool value) override { draws_background = value; }
  WebPreferences preferences() const override { return preferences_; }
  void setPreferences(const WebPreferences &value) override { preferences_ = value; }
  void setNavigationDelegate(std::weak_ptr<NavigationDelegate> value) override { navigation = std::move(value); }
  void setFrameLoadDelegate(std::weak_ptr<FrameLoadDelegate> value) override { frame_load = std::move(value); }

  // What the web engine would report.
  void finish() {
    // Either delegate may be unset or already gone, so each is locked first; the lock also keeps
    // it alive during the call. If both are set, both are told.
    if (auto delegate = navigation.lock()) delegate->webViewDidFinish(*this);
    if (auto delegate = frame_load.lock()) delegate->webViewDidFinishLoad(*this);
  }
  void fail(const LoadError &error) {
    if (auto delegate = navigation.lock()) delegate->webViewDidFail(*this, error);
    if (auto delegate = frame_load.lock()) delegate->webViewDidFailLoad(*this, error);
  }
  // Every answer the delegate gave; none when nobody decides for this view.
  std::optional<std::vector<PolicyDecision>> decide(const NavigationAction &action) {
    // No value means there was no delegate, and an empty list means a delegate that did not
    // answer. More than one entry shows a decision given twice. The handler refers to the local
    // list, so the delegate has to answer before webViewDecidePolicy returns.
    auto delegate = navigation.lock();
    if (!delegate) return std::nullopt;
    std::vector<PolicyDecision> answers;
    delegate->webViewDecidePolicy(*this, action, [&answers](PolicyDecision answer) { answers.push_back(answer); });
    return answers;
  }

  WebViewKind kind;
  Rect frame_;
  WebViewConfiguration configuration;
  WebPreferences preferences_;
  unsigned mask = 0;
  bool hidden = false;
  LayerStyle layer;
  bool draws_background = true;
  std::weak_ptr<NavigationDelegate> navigation;
  std::weak_ptr<FrameLoadDelegate> frame_load;
  std::vector<std::pair<std::string, std::optional<std::string>>> loads;
  int in_place_loads = 0;  // loads that keep the reader's place
};

class FakeRootView final : public RootView {
 public:
  Rect bounds() const override { return {0, 0, 640, 480}; }
  // The pointers do not own the views and are valid just as long as something else, such as
  // FakeToolkit::made, holds them.
  void addSubview(WebView &view) override { subviews.push_back(&view); }
  std::vector<WebView *> subviews;
};

class FakeToolkit final : public ViewToolkit {
 public:
  std::unique_ptr<RootView> make_root_view() override {
    auto root = std::make_unique<FakeRootView>();
    // Ownership passes to the caller, so this pointer is good until the caller destroys the root
    // view. A second call replaces it.
    root_view = root.get();
    return root;
  }
  std::shared_ptr<WebView> make_web_view(WebViewKind kind, const Rect &frame,
                                         const WebViewConfiguration &configuration) override {
    auto view = std::make_shared<FakeWebView>(kind, frame, configuration);
    // The extra reference lets a test examine a view after the controller has let go of it. The
    // index follows the order of creation.
    made.push_back(view);
    return view;
  }
  FakeRootView *root_view = nullptr;
  std::vector<std::shared_ptr<FakeWebView>> made;
};

class FakeQueue final : public platform::dispatch::Queue {
 public:
  // The delay is stored for tests to check and is never waited for.
  void asyncAfter(std::chrono::milliseconds delay, platform::dispatch::Task task) override {
    tasks.emplace_back(delay, std::move(task));
  }
  void run_all() {
    // The list is taken out before any task runs, so a task may queue another without disturbing
    // the loop; the new one waits for the next run_all. Tasks run in the order they were queued,
    // whatever their delays: one queued with 500 ms runs before a later one with 100 ms.
    auto due = std::move(tasks);
    tasks.clear();
    for (auto &[delay, task] : due) task();
  }
  std::vector<std::pair<std::chrono::milliseconds, platform::dispatch::Task>> tasks;
};

class FakeLauncher final : public LauncherService {
 public:
  void open(const std::string &url, OpenReply withReply) override {
    opened.push_back(url);
    // The reply arrives before open returns, and it reports success.
    if (withReply) withReply(true);
  }
  std::vector<std::string> opened;
};

}  // namespace sorvane::preview::test
