// CImageList: owns one image list and frees it with itself.
#pragma once

#include <controls/imagelist.h>
#include <mfc/dc.h>
#include <mfc/gdiobj.h>
#include <mfc/geometry.h>

// Owns one image list handle and forwards editing and drawing to the ImageList_ functions. Create,
// Attach and the destructor all go through DeleteImageList, so a held list is destroyed before its
// handle is dropped; Detach is the way to give a list up alive. A list lent to a control must
// outlive the control's use of it.
class CImageList {
 public:
  CImageList() = default;
  ~CImageList() { DeleteImageList(); }
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;

  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  // Replaces any list held before.
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow) {
    // The new list is made before the old one is destroyed. If creation fails, the old list still
    // goes and the object ends up empty.
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
  }
  BOOL Attach(HIMAGELIST list) {
    DeleteImageList();
    m_hImageList = list;
    return list != nullptr;
  }
  HIMAGELIST Detach() {
    const HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
  }
  BOOL DeleteImageList() {
    if (!m_hImageList) return FALSE;
    // Detach clears the member first, so a second call finds null and returns FALSE.
    ImageList_Destroy(Detach());
    return TRUE;
  }

  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  int Add(CBitmap* image, CBitmap* mask) {
    return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr,
                         mask ? static_cast<HBITMAP>(*mask) : nullptr);
  }
  int Add(CBitmap* image, COLORREF mask) {
    return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, mask);
  }
  BOOL Replace(int i, CBitmap* image, CBitmap* mask) {
    return ImageList_Replace(m_hImageList, i, image ? static_cast<HBITMAP>(*image) : nullptr,
                             mask ? static_cast<HBITMAP>(*mask) : nullptr);
  }
  BOOL Remove(int i) { return ImageList_Remove(m_hImageList, i); }
  BOOL Draw(CDC* dc, int i, POINT at, UINT style) {
    // Testing dc first keeps a null pointer from being read; the result is then FALSE.
    return dc && ImageList_Draw(m_hImageList, i, dc->m_hDC, at.x, at.y, style);
  }
  COLORREF SetBkColor(COLORREF colour) { return ImageList_SetBkColor(m_hImageList, colour); }
  COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
};
