// In a worker process: what its renders write to standard output and standard
// error is kept aside, file by file, so that the parent writes it where the
// one-after-another loop would have written it.
#pragma once

#include <string>

namespace sorvane::cli {

class OutputCapture {
 public:
  // Points standard output and standard error at files in memory, one for
  // both when they are one file (so that their order holds); false when it
  // cannot, and nothing may be rendered then.
  bool start();

  // What was written since the last call, which leaves the files empty.
  void take(std::string &out, std::string &err);

 private:
  bool shared_ = false;
};

}  // namespace sorvane::cli
