// The engine time of one render, from one highlight_init_generator to the
// next. Every block gets the engine's time limit in every kind of run (alone,
// among others of its definition, or afresh); a render as a whole gets a few
// such limits, after which the rest of its code stays plain. A block the
// engine refused stays refused for the render: its formatting call does not
// run it again.
#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace sorvane::tintara {

class RenderTime {
 public:
  using Clock = std::chrono::steady_clock;

  // How many blocks' time limits one render may spend in the engine.
  static constexpr int kLimitsPerRender = 3;

  // A new render: its whole time left, nothing refused.
  void start();
  // The engine may run until then.
  Clock::time_point end_by() const;
  bool spent() const;
  void charge(Clock::duration used);
  // True once per render: the first time its time is found spent.
  bool first_notice_of_spent_time();

  void refuse(const std::string &identity, const std::string &code);
  bool refused(const std::string &identity, std::string_view code) const;
  bool refused_any() const { return !refused_.empty(); }

 private:
  Clock::duration used_{};
  bool noticed_ = false;
  // Codes by definition identity.
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> refused_;
};

// The current render's, used from the thread that renders.
RenderTime &render_time();

}  // namespace sorvane::tintara
