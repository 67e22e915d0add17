#include <support/child_reaping.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vemo::test {

char ProcessStateLetter(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::stringstream content;
  content << in.rdbuf();
  const std::string stat = content.str();
  // The name in parentheses may hold blanks and parentheses; the state follows the last ')'.
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '\0';
}

bool ReapedWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (ProcessStateLetter(pid) != '\0') {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    usleep(20'000);
  }
  return true;
}

}  // namespace vemo::test
