// A controller over fakes, with fresh settings and a private user.
#pragma once

#include "fakes.hpp"
#include "platform/bundle/bundle.hpp"
#include "preview/preview_view_controller.hpp"
#include "tests/rendering/settings_test_access.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace sorvane::preview::test {

namespace fs = std::filesystem;
using platform::quicklook::Error;
using rendering::Settings;

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = rendering::SettingsTestAccess::make(true);
    settings->setResourceBundle(*platform::Bundle::open(fs::path(SORVANE_APP_DIR) / "Contents" / "Resources"));
    // The environment holds plain pointers to the toolkit, the settings and the queue, which the
    // fixture owns. They have to stay alive for as long as the controller does.
    environment.toolkit = &toolkit;
    environment.settings = settings.get();
    environment.main_queue = &queue;
    // The launcher is read when the controller binds, so a test may replace the pointer up to that
    // moment.
    environment.bind_launcher_service = [this] { return launcher; };
    environment.open_with_workspace = [this](const std::string &url) {
      workspace_opened.push_back(url);
      return workspace_answer;
    };
  }
  void TearDown() override {
    // The controller goes first, while the objects it points to still exist. Tasks left in the
    // queue are then dropped without being run.
    controller_pointer.reset();
    queue.tasks.clear();
  }

  PreviewViewController &controller() {
    // Made on first use, which gives a test time to change the settings or the environment
    // beforehand.
    if (!controller_pointer) controller_pointer = PreviewViewController::make(environment);
    return *controller_pointer;
  }
  PreviewViewController &loaded_controller() {
    // Runs loadView on each call; use controller() to reach a controller that is already loaded.
    controller().loadView();
    return controller();
  }
  // at() throws if no view has been made yet, where an index would read past the end.
  FakeWebView &made_view() { return *toolkit.made.at(0); }
  // Each case of a table starts without a controller, views or completions.
  void start_over() {
    // Queued tasks, opened addresses and settings are not reset and carry over to the next case.
    toolkit.made.clear();
    controller_pointer.reset();
    completions.clear();
  }

  fs::path document(const std::string &relative, const std::string &markdown) const {
    return user.folder().write(relative, markdown);
  }
  void set_interface_style(const std::string &json) const {
    // An output stream does not create missing folders. The temporary stream below closes at the
    // end of its statement, so the text is in the file when this returns.
    fs::create_directories(user.config_home() / "sorvane");
    std::ofstream(user.config_home() / "sorvane" / "global.json") << json;
  }

  // Collects every completion of a view-based request.
  PreviewViewController::CompletionHandler recorder() {
    // The number of entries tells how often the request was answered, and an entry without a value
    // is an answer without an error.
    return [this](const std::optional<Error> &error) { completions.push_back(error); };
  }

  testing::TemporaryUser user;
  std::unique_ptr<Settings> settings;
  FakeToolkit toolkit;
  FakeQueue queue;
  std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
  std::vector<std::string> workspace_opened;
  bool workspace_answer = true;
  PreviewEnvironment environment;
  std::shared_ptr<PreviewViewController> controller_pointer;
  std::vector<std::optional<Error>> completions;
};

}  // namespace sorvane::preview::test
