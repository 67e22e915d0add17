// The session of an X11 display test: a private session and the environment that points the
// window core at a private X server.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <support/scoped_session.h>
#include <support/xvfb.h>
#include <win/backend.h>
#include <win/headless.h>

// The session of one test: a session of its own (name, root and runtime folder, so that copies of
// the test running at once never share a window registry) and the X11 display on the given server.
class Session {
 public:
  explicit Session(const vemo::test::Xvfb& server) : Session(server.display()) {}
  explicit Session(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("VEMO_DISPLAY", "x11", 1);
  }
  // The display goes back to headless while the server still runs, so that the next test of the
  // same program starts from a clean display.
  ~Session() { vemo::win::InstallBackend(std::make_unique<vemo::win::HeadlessBackend>()); }

 private:
  vemo::test::ScopedSession session_;
};
