#include "mfc/dc.h"

#include <memory>
#include <unordered_map>
#include <utility>

namespace {
// Borrowed wrappers of this thread; an entry goes when its DC is deleted through an owning CDC.
thread_local std::unordered_map<HDC, std::unique_ptr<CDC>> t_borrowed_dcs;
}  // namespace

BOOL CDC::Attach(HDC hdc) {
  if (!hdc) return FALSE;
  DeleteDC();
  m_hDC = hdc;
  m_bBorrowed = false;
  return TRUE;
}

HDC CDC::Detach() { return std::exchange(m_hDC, nullptr); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  HDC hdc = std::exchange(m_hDC, nullptr);
  if (m_bBorrowed) return FALSE;
  t_borrowed_dcs.erase(hdc);
  return ::DeleteDC(hdc);
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

CDC* CDC::FromHandle(HDC hdc) {
  if (!hdc) return nullptr;
  auto& wrapper = t_borrowed_dcs[hdc];
  if (!wrapper) {
    wrapper = std::make_unique<CDC>();
    wrapper->m_hDC = hdc;
    wrapper->m_bBorrowed = true;
  }
  return wrapper.get();
}
