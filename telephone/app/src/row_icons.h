// The phone's row icons, the program's own pictures 130..136, drawn to the size asked for:
// 130 unread message, 131 read message, 132 general number (also a stored, unsent message),
// 133 mobile (also a stored, sent message), 134 work, 135 home, 136 other.
#pragma once

#include <mfc/dc.h>

void DrawPhoneRowIcon(CDC& dc, int resource, const RECT& box);
