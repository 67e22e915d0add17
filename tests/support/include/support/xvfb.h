// A private X server for one test program, found through -displayfd so that parallel tests never
// share or guess a display number.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace vemo::test {

class Xvfb {
 public:
  // An 800x480, 24-bit screen; extra: more server options, e.g. {"-extension", "MIT-SHM"} to
  // take an extension away.
  explicit Xvfb(std::vector<std::string> extra = {});
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // ":N", empty when the server did not start.
  const std::string& display() const { return display_; }

 private:
  void Start(const std::vector<std::string>& extra);

  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace vemo::test
