// The programming-language detector: an ordered list of strategies, each of
// (file name, content, candidates so far) to language names. The first
// strategy that gives exactly one language decides; one that gives several
// adds them to the candidates; the last list's first name is the answer.
#pragma once

#include "tintara/detector/model.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::tintara::detector {

using Strategy = std::function<std::vector<std::string>(const std::string &file_name, std::string_view content,
                                                        const std::vector<std::string> &candidates)>;

struct NamedStrategy {
  std::string name;
  Strategy run;
};

// Mode line, file name, interpreter line, extension, XML header, manual page,
// content rules by extension and the statistical classifier, over `model`.
std::vector<NamedStrategy> default_strategies(const Model &model);

class Detector {
 public:
  explicit Detector(std::vector<NamedStrategy> strategies) : strategies_(std::move(strategies)) {}

  std::vector<NamedStrategy> &strategies() { return strategies_; }
  const std::vector<NamedStrategy> &strategies() const { return strategies_; }

  // The detector's language name, "" when it cannot tell. Only the first
  // kilobytes of a long content are examined.
  std::string language(const std::string &file_name, std::string_view content) const;

 private:
  std::vector<NamedStrategy> strategies_;
};

// The data file installed beside libtintara (lib/tintara/detector.data).
std::string installed_model_path();
// Makes the shared detector read another data file; only before its first use.
void use_model_file(const std::string &path);

// The process-wide model and detector, made on first use.
const Model &shared_model();
Detector &shared_detector();

// The engine's name for a detector language ("" stays "").
std::string engine_name(const Model &model, const std::string &language);

}  // namespace sorvane::tintara::detector
