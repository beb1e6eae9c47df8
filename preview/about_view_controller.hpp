// The About window: the application's icon, name, version and copyright, and
// the credits with the versions the engines report.
#pragma once

#include "platform/colour/colour.hpp"
#include "preview/about_credits.hpp"
#include "preview/about_outlets.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace sorvane::preview {

// What the controller reads when its view has loaded.
struct AboutSources {
  // The main bundle's information; none when the bundle has none.
  std::function<std::optional<nlohmann::json>()> infoDictionary;
  std::function<platform::colour::Colour()> textColor;
  std::function<platform::colour::Colour()> textBackgroundColor;
  std::function<EngineTexts()> engines = EngineTexts::running;
};

class AboutViewController {
 public:
  explicit AboutViewController(AboutSources sources) : sources_(std::move(sources)) {}

  // Outlets, connected by the window that holds the views.
  std::weak_ptr<ImageView> imageView;
  std::weak_ptr<TextField> titleField;
  std::weak_ptr<TextField> versionField;
  std::weak_ptr<TextField> copyrightField;
  std::weak_ptr<TextView> infoTextView;

  void viewDidLoad();

 private:
  AboutSources sources_;
};

}  // namespace sorvane::preview
