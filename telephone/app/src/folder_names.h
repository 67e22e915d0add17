// The names, without their extension, of the files of one kind in a folder, sorted: the folder
// listing has no order of its own, and the settings keep positions in these lists.
#pragma once

#include <string>
#include <vector>

// `extension` in lower case with its dot (".wav"); files match it in any case.
std::vector<std::wstring> SortedNamesWithExtension(const std::wstring& virtualFolder, const std::wstring& extension);
