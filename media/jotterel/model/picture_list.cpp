/*
 * Keeps the linked list sorted and free of duplicates on insertion, so no separate sort is needed.
 * Both inserts walk from the head; an insert moves later positions up by one but leaves pointers
 * from GetAt valid.
 */
#include "jotterel/picture_list.h"

#include <algorithm>

int CPictureList::Insert(const PICTURE_ENTRY& entry) {
  int position = 0;
  for (auto it = entries_.begin(); it != entries_.end(); ++it, ++position) {
    // std::wstring compares wchar_t by value, which is the code-value order the list keeps.
    const int order = it->path.compare(entry.path);
    if (order == 0) return position;
    if (order > 0) {
      entries_.insert(it, entry);
      return position;
    }
  }
  entries_.push_back(entry);
  return position;
}

PICTURE_ENTRY* CPictureList::GetAt(int index) {
  return const_cast<PICTURE_ENTRY*>(static_cast<const CPictureList*>(this)->GetAt(index));
}

const PICTURE_ENTRY* CPictureList::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  auto it = entries_.begin();
  // Steps node by node, so the cost grows with the index.
  std::advance(it, index);
  return &*it;
}

void CPictureList::InsertMany(std::vector<std::wstring> paths) {
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  // One iterator serves all paths because they are sorted too. With b and d listed, adding a, c
  // and d puts a before b and c before d, and skips d.
  auto it = entries_.begin();
  for (std::wstring& path : paths) {
    while (it != entries_.end() && it->path < path) ++it;
    if (it != entries_.end() && it->path == path) continue;
    entries_.insert(it, PICTURE_ENTRY{std::move(path), 0, 0});
  }
}
