// Stelmar's window icon: a satellite dish, drawn at the size asked for (32 or 48 pixels).
#pragma once

#include <base/wintypes.h>

HBITMAP MakeSatIcon(int size);
