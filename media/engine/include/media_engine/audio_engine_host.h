// What the audio engine asks of the program around it: the clock, the notify window's timers and
// posts, Manager's media record, the information box and the skin's texts. The program uses
// WindowAudioHost; the tests put a recording fake in its place, with a fake graph.
#pragma once

#include <media/media_graph.h>

#include <base/wintypes.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class IAudioEngineHost {
 public:
  virtual ~IAudioEngineHost() = default;
  virtual DWORD TickCount() = 0;
  virtual void SetTimer(HWND window, UINT_PTR id, UINT milliseconds) = 0;
  virtual void KillTimer(HWND window, UINT_PTR id) = 0;
  virtual void PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) = 0;
  // Stores the 26-byte media record and tells Manager.
  virtual void PublishMediaInfo(const unsigned char* bytes, std::size_t size) = 0;
  virtual void ShowInfo(const wchar_t* title, const wchar_t* text) = 0;
  virtual std::wstring GetText(int id) = 0;
  // A new graph that builds itself for a file; null when none can be made.
  virtual std::unique_ptr<vemo::media::IMediaGraph> CreateGraph() = 0;
  // A track is to start after the start delay: what the first graph needs may be made ready.
  virtual void PrepareGraphs() {}
};

// The program's host: window timers and posts, GetTickCount, Core's parameter store and command
// message, File's information box, the skin's texts and GStreamer graphs.
class WindowAudioHost : public IAudioEngineHost {
 public:
  WindowAudioHost() = default;
  // Waits for the decoders' loading to end (it has no stop: it is short and bounded).
  ~WindowAudioHost() override;
  WindowAudioHost(const WindowAudioHost&) = delete;
  WindowAudioHost& operator=(const WindowAudioHost&) = delete;

  DWORD TickCount() override;
  void SetTimer(HWND window, UINT_PTR id, UINT milliseconds) override;
  void KillTimer(HWND window, UINT_PTR id) override;
  void PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  void PublishMediaInfo(const unsigned char* bytes, std::size_t size) override;
  void ShowInfo(const wchar_t* title, const wchar_t* text) override;
  std::wstring GetText(int id) override;
  std::unique_ptr<vemo::media::IMediaGraph> CreateGraph() override;
  // The first time: loads the decoders on a thread of its own while the start delay runs, so
  // that the first track does not wait for them. Not earlier: the loading holds the dynamic
  // loader, which the screen's set-up needs too.
  void PrepareGraphs() override;

 private:
  std::thread preparer_;
};
