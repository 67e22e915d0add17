// The headless backend: everything in memory. Tests look at what the core told the display and
// read what windows presented.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <win/backend.h>

namespace vemo::win {

class HeadlessBackend final : public Backend {
 public:
  struct TopLevel {
    HWND hwnd = nullptr;
    RECT rect{};
    bool visible = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // what was presented, width * height, 0x00RRGGBB
  };

  HeadlessBackend();
  ~HeadlessBackend() override;

  void CreateTopLevel(HWND hwnd, const RECT& rect) override;
  void DestroyTopLevel(HWND hwnd) override;
  void Show(HWND hwnd, bool visible) override;
  void PositionChanged(HWND hwnd, const RECT& rect, HWND insert_after) override;
  void Focus(HWND hwnd) override;
  void Capture(HWND hwnd) override;
  void Cursor(bool visible) override;
  bool RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) override;
  void UnregisterHotKey(HWND hwnd, int id) override;
  void Present(HWND hwnd, const RECT& region, const std::uint32_t* pixels, int stride) override;
  int EventFd() override { return -1; }
  void HandleEvents() override {}

  // Snapshot of a top-level window as the display sees it; false when it is not known here.
  bool Describe(HWND hwnd, TopLevel* out) const;
  // A presented pixel (0x00RRGGBB) at window coordinates; 0 outside.
  std::uint32_t Pixel(HWND hwnd, int x, int y) const;
  HWND focus() const;
  HWND capture() const;
  bool cursor_visible() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The headless backend of this process, or null when another backend is installed.
HeadlessBackend* CurrentHeadless();

}  // namespace vemo::win
