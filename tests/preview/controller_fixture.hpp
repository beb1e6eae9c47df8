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
    environment.toolkit = &toolkit;
    environment.settings = settings.get();
    environment.mainQueue = &queue;
    environment.bindLauncherService = [this] { return launcher; };
    environment.openWithWorkspace = [this](const std::string &url) {
      workspaceOpened.push_back(url);
      return workspaceAnswer;
    };
  }
  void TearDown() override {
    controllerPointer.reset();
    queue.tasks.clear();
  }

  PreviewViewController &controller() {
    if (!controllerPointer) controllerPointer = PreviewViewController::make(environment);
    return *controllerPointer;
  }
  PreviewViewController &loadedController() {
    controller().loadView();
    return controller();
  }
  FakeWebView &madeView() { return *toolkit.made.at(0); }

  fs::path document(const std::string &relative, const std::string &markdown) const {
    return user.folder().write(relative, markdown);
  }
  void setInterfaceStyle(const std::string &json) const {
    fs::create_directories(user.config_home() / "sorvane");
    std::ofstream(user.config_home() / "sorvane" / "global.json") << json;
  }

  // Collects every completion of a view-based request.
  PreviewViewController::CompletionHandler recorder() {
    return [this](const std::optional<Error> &error) { completions.push_back(error); };
  }

  testing::TemporaryUser user;
  std::unique_ptr<Settings> settings;
  FakeToolkit toolkit;
  FakeQueue queue;
  std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
  std::vector<std::string> workspaceOpened;
  bool workspaceAnswer = true;
  PreviewEnvironment environment;
  std::shared_ptr<PreviewViewController> controllerPointer;
  std::vector<std::optional<Error>> completions;
};

}  // namespace sorvane::preview::test
