/*
 * Adds up the engine time of a render and records the code refused in it, by definition identity.
 * start clears both, charge adds time, and end_by and spent hold the sum against the same whole.
 */
#include "tintara/render_time.hpp"

#include "tintara/engine.hpp"

namespace sorvane::tintara {

void RenderTime::start() {
  used_ = {};
  noticed_ = false;
  refused_.clear();
}

// The limit is read at each use, so that a limit set for a render counts
// from then on.
RenderTime::Clock::time_point RenderTime::end_by() const {
  const Clock::duration whole = engine::time_limit() * kLimitsPerRender;
  // With a limit of 5 s the whole is 15 s: 12 s used leaves 3 s, and 16 s used gives the present
  // moment, not a past one.
  return Clock::now() + (used_ < whole ? whole - used_ : Clock::duration::zero());
}

bool RenderTime::spent() const { return used_ >= engine::time_limit() * kLimitsPerRender; }

void RenderTime::charge(Clock::duration used) {
  if (used > Clock::duration::zero()) used_ += used;
}

bool RenderTime::first_notice_of_spent_time() {
  if (!spent() || noticed_) return false;
  noticed_ = true;
  return true;
}

void RenderTime::refuse(const std::string &identity, const std::string &code) { refused_[identity].insert(code); }

bool RenderTime::refused(const std::string &identity, std::string_view code) const {
  // find adds no entry, so asking cannot make refused_any true.
  const auto codes = refused_.find(identity);
  return codes != refused_.end() && codes->second.find(code) != codes->second.end();
}

RenderTime &render_time() {
  static RenderTime instance;
  return instance;
}

}  // namespace sorvane::tintara
