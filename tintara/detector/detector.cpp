#include "tintara/detector/detector.hpp"

#include "tintara/library_log.hpp"

#include <dlfcn.h>

#include <memory>

namespace sorvane::tintara::detector {
namespace {

std::string &model_path_override() {
  static std::string path;
  return path;
}

// Some patterns of the language data scan to the end of a word or a line
// from every position they try, in time that grows with the square of the
// text: they see the block's first lines only, cut at a line's end where one
// lies in reach. Its first lines tell a block's language as well as all of it.
constexpr std::size_t kExaminedBytes = 4 * 1024;

std::string_view examined_part(std::string_view content) {
  if (content.size() <= kExaminedBytes) return content;
  const std::string_view head = content.substr(0, kExaminedBytes);
  const auto line_end = head.rfind('\n');
  return line_end == std::string_view::npos || line_end == 0 ? head : head.substr(0, line_end + 1);
}

}  // namespace

std::string Detector::language(const std::string &file_name, std::string_view whole_content) const {
  const std::string_view content = examined_part(whole_content);
  std::vector<std::string> candidates;
  std::vector<std::string> last;
  for (const auto &strategy : strategies_) {
    last = strategy.run(file_name, content, candidates);
    if (last.size() == 1) return last.front();
    candidates.insert(candidates.end(), last.begin(), last.end());
  }
  for (const auto &name : last) {
    if (!name.empty()) return name;
  }
  return {};
}

std::string installed_model_path() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void *>(&installed_model_path), &info) == 0 || info.dli_fname == nullptr) return {};
  std::string library = info.dli_fname;
  const auto slash = library.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : library.substr(0, slash);
  return folder + "/tintara/detector.data";
}

void use_model_file(const std::string &path) { model_path_override() = path; }

// Both live until the process ends: freeing them at exit would only cost
// the exit time.
const Model &shared_model() {
  static const Model &model = *new Model([] {
    const std::string path = model_path_override().empty() ? installed_model_path() : model_path_override();
    Model loaded = load_model(path);
    if (loaded.engine_names.empty()) {
      ::sorvane::tintara::library_log().error("Language detector data not readable at %{public}s", path.c_str());
    }
    return loaded;
  }());
  return model;
}

Detector &shared_detector() {
  static Detector &detector = *new Detector(default_strategies(shared_model()));
  return detector;
}

std::string engine_name(const Model &model, const std::string &language) {
  if (language.empty()) return {};
  const auto found = model.engine_names.find(language);
  return found != model.engine_names.end() ? found->second : language;
}

}  // namespace sorvane::tintara::detector
