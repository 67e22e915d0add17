/*
 * Gives windows something to draw on and shows the result. Each top-level window has one cairo
 * image in memory, and child windows draw into the image of their top-level window, clipped to the
 * part of them that can be seen. Place works out that part from the shared registry, OpenWindowDc
 * turns it into a DC, and BeginPaint and GetDC enter the DC in a table of open DCs. EndPaint and
 * ReleaseDC must follow: they take the DC out again, pass the touched rectangle to the backend and
 * delete the DC.
 */
#include <win/paint.h>

#include "caret_internal.h"

#include <cairo.h>
#include <algorithm>

#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include <gdi/gdi.h>
#include <gdi/surface.h>
#include <win/backend.h>
#include <win/native.h>
#include <win/window.h>

#include "handle.h"
#include "registry.h"
#include "thread_queue.h"
#include "window_internal.h"

namespace vemo::win {
namespace {

// Where a window lies in its top-level window, and what of it can be seen.
struct Placement {
  HandleNumber top = 0;
  POINT origin{};  // the window's client (0,0) in top-level coordinates
  SIZE size{};
  HRGN visible = nullptr;  // top-level coordinates; owned by the caller
};

RECT Offset(RECT r, LONG dx, LONG dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

void Subtract(HRGN region, const RECT& r) {
  HRGN cut = CreateRectRgnIndirect(&r);
  CombineRgn(region, region, cut, RGN_DIFF);
  DeleteObject(cut);
}

void Intersect(HRGN region, const RECT& r) {
  HRGN keep = CreateRectRgnIndirect(&r);
  CombineRgn(region, region, keep, RGN_AND);
  DeleteObject(keep);
}

// Gives nothing when the window or one of its parents is gone. Otherwise the caller must delete
// the region, even an empty one. The registry stays locked throughout, because the record pointers
// lead into its table.
std::optional<Placement> Place(HandleNumber hwnd) {
  Registry* registry = Registry::Get();
  if (!registry) return std::nullopt;
  Registry::Lock lock(*registry);
  WindowRecord* record = lock.Find(hwnd);
  if (!record) return std::nullopt;

  // The chain from the window up to (not including) its top-level window.
  std::vector<WindowRecord*> chain;
  WindowRecord* top = record;
  // The cap of 64 keeps a loop among the parent links from spinning forever with the registry
  // locked.
  while (lock.IsChild(*top) && chain.size() < 64) {
    chain.push_back(top);
    WindowRecord* parent = lock.Find(top->parent);
    if (!parent) return std::nullopt;
    top = parent;
  }
  Placement place;
  place.top = top->handle;
  place.size = {record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
  // Offsets of each chain member's rectangle in top-level coordinates, from the top down.
  std::vector<POINT> parentOrigin(chain.size());
  POINT origin{0, 0};
  // The chain is stored innermost first, so this walks it backwards. With a child at (10,20) and a
  // grandchild at (5,5) inside it, the grandchild's parentOrigin is (10,20) and the final origin
  // is (15,25).
  for (size_t i = chain.size(); i-- > 0;) {
    parentOrigin[i] = origin;
    origin.x += chain[i]->rect.left;
    origin.y += chain[i]->rect.top;
  }
  place.origin = origin;

  const LONG topWidth = top->rect.right - top->rect.left, topHeight = top->rect.bottom - top->rect.top;
  // Begins with the whole top-level window; each step below can only cut away from it. For a
  // top-level window the chain is empty, so only its own children are subtracted.
  place.visible = CreateRectRgn(0, 0, topWidth, topHeight);
  bool shown = (top->style & WS_VISIBLE) != 0;
  for (size_t i = 0; i < chain.size(); ++i) {
    WindowRecord* w = chain[i];
    // One hidden ancestor is enough to hide the window.
    shown = shown && (w->style & WS_VISIBLE);
    const RECT inTop = Offset(w->rect, parentOrigin[i].x, parentOrigin[i].y);
    Intersect(place.visible, inTop);
    // Siblings above this one cover it.
    for (WindowRecord* sibling : lock.Children(w->parent)) {
      if (sibling == w) break;  // topmost first: the rest are below
      if (lock.IsChild(*sibling) && (sibling->style & WS_VISIBLE))
        Subtract(place.visible, Offset(sibling->rect, parentOrigin[i].x, parentOrigin[i].y));
    }
  }
  // The window's own visible children cover it too.
  for (WindowRecord* child : lock.Children(hwnd)) {
    if (lock.IsChild(*child) && (child->style & WS_VISIBLE))
      Subtract(place.visible, Offset(child->rect, origin.x, origin.y));
  }
  // A hidden window gets an empty region rather than a failure, so callers still receive a DC, one
  // that draws nothing.
  if (!shown) SetRectRgn(place.visible, 0, 0, 0, 0);
  return place;
}

// Backing surfaces of this process's top-level windows.
class Surfaces {
 public:
  static Surfaces& Get() {
    static Surfaces* surfaces = new Surfaces();  // outlives every window thread
    return *surfaces;
  }

  // The surface of a top-level window at its current size (content kept across a resize), with a
  // reference for the caller.
  cairo_surface_t* Acquire(HandleNumber top) {
    // The caller gives its reference back with cairo_surface_destroy.
    RECT rect{};
    if (!GetWindowRect(HwndOf(top), &rect)) return nullptr;
    // At least one pixel each way, so that a window of zero size still has a surface.
    const int w = std::max<LONG>(1, rect.right - rect.left), h = std::max<LONG>(1, rect.bottom - rect.top);
    std::lock_guard lock(mutex_);
    Forget();
    // A reference into the map: a new window's entry starts as null, and the assignments below
    // fill it in place.
    cairo_surface_t*& surface = surfaces_[top];
    if (surface && (cairo_image_surface_get_width(surface) != w || cairo_image_surface_get_height(surface) != h)) {
      // The old picture is copied to the top left corner. Growing from 100 to 120 pixels wide
      // leaves the 20 new columns black, as cairo clears a new image.
      cairo_surface_t* resized = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
      cairo_t* cr = cairo_create(resized);
      cairo_set_source_surface(cr, surface, 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
      surface = resized;
    }
    if (!surface) surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    // The extra reference keeps the surface alive if another call replaces the map's entry once
    // the mutex is released.
    return cairo_surface_reference(surface);
  }

 private:
  // Drops the surfaces of windows that are gone.
  void Forget() {
    for (auto it = surfaces_.begin(); it != surfaces_.end();) {
      if (IsWindow(HwndOf(it->first))) {
        ++it;
      } else {
        cairo_surface_destroy(it->second);
        it = surfaces_.erase(it);
      }
    }
  }

  // Guards the map; callers draw after it is released, on the reference they hold.
  std::mutex mutex_;
  std::map<HandleNumber, cairo_surface_t*> surfaces_;
};

// A DC onto a window: its origin at the window's client (0,0), clipped to its visible part
// (further limited to `limit`, in client coordinates, when given).
struct WindowDc {
  HDC hdc = nullptr;
  HandleNumber top = 0;
  RECT shown{};  // top-level coordinates of what EndPaint or ReleaseDC presents
};

// Once Place has succeeded, every way out of here has to delete the region it returned.
std::optional<WindowDc> OpenWindowDc(HandleNumber hwnd, const RECT* limit) {
  auto place = Place(hwnd);
  if (!place) return std::nullopt;
  cairo_surface_t* surface = Surfaces::Get().Acquire(place->top);
  if (!surface) {
    DeleteObject(place->visible);
    return std::nullopt;
  }
  WindowDc dc;
  dc.top = place->top;
  dc.hdc = CreateSurfaceDC(surface);
  cairo_surface_destroy(surface);  // the DC holds its own reference
  RECT area = limit ? *limit : RECT{0, 0, place->size.cx, place->size.cy};
  // From client to top-level coordinates: with the origin at (15,25), a limit of {10,10,50,40}
  // becomes {25,35,65,65}.
  area = Offset(area, place->origin.x, place->origin.y);
  Intersect(place->visible, area);
  // The bounding box may take in covered spots. They are presented from the same shared surface,
  // so they show what was drawn there by the windows they belong to.
  GetRgnBox(place->visible, &dc.shown);
  SetDCSystemClip(dc.hdc, place->visible);
  // The clip and the surface use top-level coordinates; this shift lets the caller draw from (0,0)
  // of its own client area.
  SetViewportOrgEx(dc.hdc, place->origin.x, place->origin.y, nullptr);
  DeleteObject(place->visible);
  return dc;
}

void Show(const WindowDc& dc) {
  // An empty box means that the window is hidden, fully covered or outside the limit, so there is
  // nothing to present.
  if (dc.shown.right <= dc.shown.left || dc.shown.bottom <= dc.shown.top) return;
  cairo_surface_t* surface = GetDCSurface(dc.hdc);
  if (!surface) return;
  // Cairo may still hold back drawing; the pixels may be read directly only after a flush.
  cairo_surface_flush(surface);
  CurrentBackend().Present(HwndOf(dc.top), dc.shown,
                           reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface)),
                           cairo_image_surface_get_stride(surface));
}

// DCs handed out by GetDC and BeginPaint, so that ReleaseDC and EndPaint know what to present.
std::mutex g_open_mutex;
// Call with g_open_mutex held. The map is never destroyed, so a DC can still be released while the
// process is shutting down.
std::unordered_map<HDC, WindowDc>& OpenDcs() {
  static auto* open = new std::unordered_map<HDC, WindowDc>();
  return *open;
}

HDC Remember(const WindowDc& dc) {
  std::lock_guard lock(g_open_mutex);
  OpenDcs()[dc.hdc] = dc;
  return dc.hdc;
}

// Finding and erasing happen under one lock, so a second release of the same DC gets nothing and
// cannot present or delete it twice.
std::optional<WindowDc> Take(HDC hdc) {
  std::lock_guard lock(g_open_mutex);
  auto it = OpenDcs().find(hdc);
  if (it == OpenDcs().end()) return std::nullopt;
  WindowDc dc = it->second;
  OpenDcs().erase(it);
  return dc;
}

}  // namespace

// Writes the whole top-level window, also when given a child, as it was last drawn; no repaint is
// asked for.
bool SaveWindowPng(HWND hwnd, const char* path) {
  const HandleNumber top = TopLevelOf(NumberOf(hwnd));
  if (!top || !path) return false;
  cairo_surface_t* surface = Surfaces::Get().Acquire(top);
  if (!surface) return false;
  const bool ok = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

std::uint64_t AttachNativeWindow(HWND hwnd, const RECT* part) {
  auto place = Place(NumberOf(hwnd));
  if (!place) return 0;
  RECT box{};
  // False when no pixel of the window can be seen, be it hidden or covered.
  const bool visible = GetRgnBox(place->visible, &box) != NULLREGION;
  DeleteObject(place->visible);
  RECT client{0, 0, place->size.cx, place->size.cy};
  if (part != nullptr) {
    // The part is cut to the window: {-5,0,50,30} in a window of 40 by 40 becomes {0,0,40,30}. If
    // nothing is left, one pixel at the corner stands in, so that the rectangle is not empty.
    client = RECT{std::max(part->left, LONG{0}), std::max(part->top, LONG{0}), std::min(part->right, place->size.cx),
                  std::min(part->bottom, place->size.cy)};
    if (client.right <= client.left || client.bottom <= client.top) client = RECT{0, 0, 1, 1};
  }
  const RECT rect = Offset(client, place->origin.x, place->origin.y);
  return CurrentBackend().NativeChild(hwnd, HwndOf(place->top), rect, visible);
}

void DetachNativeWindow(HWND hwnd) { CurrentBackend().DestroyNativeChild(hwnd); }

}  // namespace vemo::win

using namespace vemo::win;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  RECT invalid{};
  // Read before ValidateRect below clears it.
  const BOOL hasInvalid = GetUpdateRect(hwnd, &invalid, FALSE);
  bool erase = false;
  {
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    auto it = process.windows.find(NumberOf(hwnd));
    if (it == process.windows.end()) return nullptr;
    // The flag is taken and cleared in one step, so one request to erase is served once. The lock
    // ends before SendMessage, whose window procedure may come back to this code.
    erase = it->second.erase;
    it->second.erase = false;
  }
  ValidateRect(hwnd, nullptr);
  // From here each way out has to restore the caret: the failure below does, and otherwise
  // EndPaint.
  HideCaretForPaint(hwnd);
  auto dc = OpenWindowDc(NumberOf(hwnd), hasInvalid ? &invalid : nullptr);
  if (!dc) {
    RestoreCaretAfterPaint(hwnd);
    return nullptr;
  }
  paint->hdc = Remember(*dc);
  paint->rcPaint = invalid;
  // Stays true if the window procedure answers 0, which tells the caller to erase the background
  // itself. The DC must be ready by now, since the message carries it.
  paint->fErase = erase && !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  auto dc = Take(paint->hdc);
  if (!dc) return FALSE;
  // Presenting comes before DeleteDC, because Show reaches the pixels through the DC.
  Show(*dc);
  DeleteDC(dc->hdc);
  RestoreCaretAfterPaint(hwnd);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  // Without a window this is a plain memory DC, not entered in the table; ReleaseDC with a null
  // window just deletes it.
  if (!hwnd) return CreateCompatibleDC(nullptr);
  auto dc = OpenWindowDc(NumberOf(hwnd), nullptr);
  return dc ? Remember(*dc) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (!hwnd) return DeleteDC(hdc);
  auto dc = Take(hdc);
  if (!dc) return 0;
  Show(*dc);
  DeleteDC(dc->hdc);
  return 1;
}
