// CPictureList: the pictures the viewer steps through, kept sorted by path in code-value order
// (case matters) without duplicates. Folders handed over one after the other accumulate; the list
// is never emptied while the viewer runs.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <vector>

struct PICTURE_ENTRY {
  std::wstring path;
  // The picture's declared size, filled in each time it is drawn.
  int width = 0;
  int height = 0;
};

class CPictureList {
 public:
  // The position where the path now is: where it was inserted or where it already was.
  int Insert(const PICTURE_ENTRY& entry);
  // Inserts many paths in one pass over the list (a folder of thousands of pictures would take
  // a walk from the head for each one otherwise). Paths already listed stay as they are.
  void InsertMany(std::vector<std::wstring> paths);
  int GetCount() const { return static_cast<int>(entries_.size()); }
  // Null for an index outside the list.
  PICTURE_ENTRY* GetAt(int index);
  const PICTURE_ENTRY* GetAt(int index) const;

 private:
  std::list<PICTURE_ENTRY> entries_;
};
