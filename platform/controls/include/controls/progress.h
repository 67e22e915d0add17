// The progress bar window class, "msctls_progress32": a bar filled in proportion to its position
// within its range. Its messages and styles are in win/progress.h.
#pragma once

#include <win/progress.h>
