// A desktop where every web address, and every refused kind of address,
// opens in a "browser" that only writes down what it was given. Services the
// bus starts with `environment()` see only this desktop.
#pragma once

#include "tests/support/temporary_folder.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sorvane::testing {

class RecordingBrowser {
 public:
  RecordingBrowser();

  // HOME and the XDG folders of the desktop.
  std::map<std::string, std::string> environment() const;
  // Every address the browser got, in the order it wrote them down.
  std::vector<std::string> recorded() const;
  // The record once it holds `count` addresses (or after a generous wait).
  std::vector<std::string> recorded_when_it_holds(std::size_t count) const;

  const TemporaryFolder &folder() const { return folder_; }

 private:
  std::filesystem::path record() const { return folder_ / "opened.log"; }

  TemporaryFolder folder_;
};

}  // namespace sorvane::testing
