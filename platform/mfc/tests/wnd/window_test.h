// Window tests run in a forked child inside a private session: the window core binds a process to
// the session it first used, so every test gets a fresh process.
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <support/window_session.h>

namespace vemo::mfc::testing {

using WindowTest = test::WindowSessionTest;

}  // namespace vemo::mfc::testing
