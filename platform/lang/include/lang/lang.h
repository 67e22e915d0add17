// The lang library: texts that belong to a language rather than to a skin. Only table 0 exists:
// ids 25..31 are the weekday names Sunday..Saturday that the home screen's calendar shows for
// Persian.
#pragma once

// The text `id` of table `table`; never null ("" for an unknown table or id).
const wchar_t* GetLangString(int table, int id);
