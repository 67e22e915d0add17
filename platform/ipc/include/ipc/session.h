// The session: every process of one running system shares a session name (VEMO_SESSION, default
// "default") and a private runtime folder for its sockets, events and locks:
// $XDG_RUNTIME_DIR/vemo/<session>, else /tmp/vemo-<uid>/<session>, mode 0700.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vemo {

// The session name as given (VEMO_SESSION, default "default").
std::string SessionName();

// The runtime folder of the session, created with mode 0700 when missing. An empty path (last
// error set) when it cannot be made or when an existing folder is not ours or not private.
std::filesystem::path RuntimeDir();

// A name made safe for use as one file name in the runtime folder (letters, digits, '-', '_' and
// '.' kept, other bytes as %XX; never "." or ".."), for object names and session names.
std::string EncodeObjectName(std::string_view name);

// A name for objects that live outside the runtime folder (shm_open names): carries the user id
// and the session, e.g. "/vemo.1000.default.coredata".
std::string SessionObjectName(std::string_view name);

}  // namespace vemo
