/*
 * Keeps top-level windows purely in memory, so that the window code can run without a display and
 * its effects can be read back. The core's calls record position, visibility, focus, capture and
 * cursor, and Present copies pixels into a buffer per window. Describe, Pixel and the getters read
 * that same state. One mutex guards all of it, and each method that touches the state holds it for
 * its whole length.
 */
#include <algorithm>
#include <map>
#include <mutex>

#include <win/headless.h>

namespace vemo::win {

struct HeadlessBackend::State {
  mutable std::mutex mutex;
  std::map<HWND, TopLevel> windows;
  HWND focus = nullptr;
  HWND capture = nullptr;
  bool cursor_visible = true;
};

namespace {

// Brings the pixel buffer in line with rect; the caller holds the mutex. The top left part common
// to both sizes is kept and the rest starts at zero: going from 4x3 to 2x5 keeps two pixels of
// each of three rows and adds two zero rows.
void Resize(HeadlessBackend::TopLevel& window) {
  // An inverted rectangle counts as empty, as a negative size would become a huge allocation.
  const int width = std::max(0, static_cast<int>(window.rect.right - window.rect.left));
  const int height = std::max(0, static_cast<int>(window.rect.bottom - window.rect.top));
  // A plain move ends here with its pixels untouched.
  if (width == window.width && height == window.height) return;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < std::min(height, window.height); ++y) {
    // The two offsets use different widths because a row starts elsewhere in each buffer.
    std::copy_n(window.pixels.begin() + static_cast<std::ptrdiff_t>(y) * window.width, std::min(width, window.width),
                pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  window.pixels = std::move(pixels);
  window.width = width;
  window.height = height;
}

}  // namespace

HeadlessBackend::HeadlessBackend() : state_(std::make_unique<State>()) {}
// Defined here, where State is a complete type, as the unique_ptr needs that to delete it.
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::CreateTopLevel(HWND hwnd, const RECT& rect) {
  std::lock_guard lock(state_->mutex);
  // Creates the entry if the handle is new; a known handle keeps its entry and is resized.
  TopLevel& window = state_->windows[hwnd];
  window.hwnd = hwnd;
  window.rect = rect;
  Resize(window);
}

void HeadlessBackend::DestroyTopLevel(HWND hwnd) {
  std::lock_guard lock(state_->mutex);
  state_->windows.erase(hwnd);
  // The focus must not go on naming a window that is gone.
  if (state_->focus == hwnd) state_->focus = nullptr;
}

void HeadlessBackend::Show(HWND hwnd, bool visible) {
  std::lock_guard lock(state_->mutex);
  auto it = state_->windows.find(hwnd);
  if (it != state_->windows.end()) it->second.visible = visible;
}

void HeadlessBackend::PositionChanged(HWND hwnd, const RECT& rect, HWND) {
  std::lock_guard lock(state_->mutex);
  auto it = state_->windows.find(hwnd);
  if (it == state_->windows.end()) return;
  it->second.rect = rect;
  Resize(it->second);
}

void HeadlessBackend::Focus(HWND hwnd) {
  std::lock_guard lock(state_->mutex);
  state_->focus = hwnd;
}

void HeadlessBackend::Capture(HWND hwnd) {
  std::lock_guard lock(state_->mutex);
  state_->capture = hwnd;
}

void HeadlessBackend::Cursor(bool visible) {
  std::lock_guard lock(state_->mutex);
  state_->cursor_visible = visible;
}

// Hot keys are matched by the core against the registry; nothing to grab here.
bool HeadlessBackend::RegisterHotKey(HWND, int, UINT, UINT) { return true; }
void HeadlessBackend::UnregisterHotKey(HWND, int) {}

// The source pointer stands for the window's top left corner, not the region's, so a region
// starting at (10, 5) reads from row 5, column 10. The stride is in bytes, hence the byte
// arithmetic.
void HeadlessBackend::Present(HWND hwnd, const RECT& region, const std::uint32_t* pixels, int stride) {
  std::lock_guard lock(state_->mutex);
  auto it = state_->windows.find(hwnd);
  if (it == state_->windows.end() || !pixels) return;
  TopLevel& window = it->second;
  // Clipping to the buffer keeps the writes below in bounds when the region is larger than the
  // window or partly outside it.
  const int left = std::max(0, static_cast<int>(region.left));
  const int top = std::max(0, static_cast<int>(region.top));
  const int right = std::min(window.width, static_cast<int>(region.right));
  const int bottom = std::min(window.height, static_cast<int>(region.bottom));
  for (int y = top; y < bottom; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::byte*>(pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = left; x < right; ++x) {
      // The top byte is dropped, so pixels compare equal whatever the source had there.
      window.pixels[static_cast<std::size_t>(y) * window.width + x] = row[x] & 0x00FFFFFF;
    }
  }
}

bool HeadlessBackend::Describe(HWND hwnd, TopLevel* out) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->windows.find(hwnd);
  if (it == state_->windows.end()) return false;
  // Copies the whole record, pixels included, so the caller can read it after the lock is gone. A
  // null out just asks whether the window exists.
  if (out) *out = it->second;
  return true;
}

std::uint32_t HeadlessBackend::Pixel(HWND hwnd, int x, int y) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->windows.find(hwnd);
  if (it == state_->windows.end()) return 0;
  const TopLevel& window = it->second;
  // An outside point gives 0, the same value as a black pixel.
  if (x < 0 || y < 0 || x >= window.width || y >= window.height) return 0;
  return window.pixels[static_cast<std::size_t>(y) * window.width + x];
}

HWND HeadlessBackend::focus() const {
  std::lock_guard lock(state_->mutex);
  return state_->focus;
}

HWND HeadlessBackend::capture() const {
  std::lock_guard lock(state_->mutex);
  return state_->capture;
}

bool HeadlessBackend::cursor_visible() const {
  std::lock_guard lock(state_->mutex);
  return state_->cursor_visible;
}

}  // namespace vemo::win
