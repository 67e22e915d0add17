// A layout box as the rectangle a control is made at.
#pragma once

#include <mfc/geometry.h>

#include "layout.h"

inline CRect RectOf(const vemo::confiva::layout::Box& box) { return CRect(box.left, box.top, box.right, box.bottom); }
