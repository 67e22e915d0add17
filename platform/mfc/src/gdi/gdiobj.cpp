#include "mfc/gdiobj.h"

#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mfc/dc.h"

namespace {

// Borrowed wrappers of this thread, one per handle and wrapper type. An entry lives until its
// handle is deleted through a wrapper, so a pointer handed out stays valid as long as its handle.
thread_local std::unordered_map<HGDIOBJ, std::vector<std::unique_ptr<CGdiObject>>> t_borrowed_objects;

void ForgetBorrowed(HGDIOBJ object) { t_borrowed_objects.erase(object); }

}  // namespace

CGdiObject* CGdiObject::KeepBorrowed(HGDIOBJ object, std::unique_ptr<CGdiObject> wrapper) {
  auto& wrappers = t_borrowed_objects[object];
  const CGdiObject& fresh = *wrapper;
  for (auto& existing : wrappers) {
    const CGdiObject& kept = *existing;
    if (typeid(kept) == typeid(fresh)) return existing.get();
  }
  return wrappers.emplace_back(std::move(wrapper)).get();
}

BOOL CGdiObject::Attach(AnyGdiObject any) {
  HGDIOBJ object = any.handle;
  if (!object) return FALSE;
  DeleteObject();
  m_hObject = object;
  m_bBorrowed = false;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() { return std::exchange(m_hObject, nullptr); }

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  HGDIOBJ object = std::exchange(m_hObject, nullptr);
  if (m_bBorrowed) return FALSE;
  ForgetBorrowed(object);
  return ::DeleteObject(object);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, width, height));
}
