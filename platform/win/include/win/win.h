// The window and message core in one include.
#pragma once

#include <win/backend.h>
#include <win/input.h>
#include <win/messages.h>
#include <win/queue.h>
#include <win/window.h>
