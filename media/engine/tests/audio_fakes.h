// The audio engine's world on a fake clock: a host that records timers, posts and records, and
// graphs whose position follows the clock and that end their stream at the file's length.
#pragma once

#include <media_engine/audio_engine.h>
#include <media_engine/media_source.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vemo::test {

using media::REFERENCE_TIME;

struct AudioWorld;

class FakeGraph final : public media::IMediaGraph {
 public:
  explicit FakeGraph(AudioWorld& world) : world_(world) {}
  ~FakeGraph() override;
  HRESULT RenderFile(const wchar_t* path) override;
  HRESULT Run() override;
  HRESULT Pause() override;
  HRESULT Stop() override;
  HRESULT StopWhenReady() override { return Stop(); }
  HRESULT GetState(long, media::OAFilterState* state) override {
    *state = state_;
    return S_OK;
  }
  HRESULT GetCurrentPosition(REFERENCE_TIME* position) override {
    *position = Position();
    return S_OK;
  }
  HRESULT SetCurrentPosition(REFERENCE_TIME position) override;
  HRESULT GetDuration(REFERENCE_TIME* duration) override {
    *duration = duration_;
    return S_OK;
  }
  HRESULT SetNotifyWindow(HWND window, UINT, LONG_PTR) override {
    notify_ = window;
    return S_OK;
  }
  HRESULT GetEvent(long* code, LONG_PTR* p1, LONG_PTR* p2, long) override;
  HRESULT FreeEventParams(long, LONG_PTR, LONG_PTR) override { return S_OK; }

  REFERENCE_TIME Position() const;
  // Queues the end of the stream once the position reaches the length; true when it did now.
  bool CheckEnd();
  const std::wstring& Path() const { return path_; }

 private:
  AudioWorld& world_;
  std::wstring path_;
  media::OAFilterState state_ = media::State_Stopped;
  REFERENCE_TIME duration_ = 0;
  REFERENCE_TIME base_ = 0;  // position when the clock last started counting
  DWORD since_ = 0;
  bool ended_ = false;
  std::deque<long> events_;
  HWND notify_ = nullptr;
};

struct Started {
  DWORD at;
  int index;
  std::wstring path;
};

struct AudioWorld final : IAudioEngineHost {
  DWORD now = 100000;
  std::map<UINT_PTR, DWORD> timers;  // id -> due
  std::deque<std::pair<UINT, WPARAM>> posted;
  std::vector<std::pair<UINT, WPARAM>> history;  // every post
  std::vector<std::vector<unsigned char>> published;
  std::vector<std::pair<std::wstring, std::wstring>> shown;
  std::map<std::wstring, double> lengths;  // seconds by path; a path without one fails to render
  std::vector<Started> starts;
  std::vector<std::wstring> calls;  // graph calls in order: L"run", L"pause", L"seek 42"...
  FakeGraph* graph = nullptr;       // the engine's current graph
  int graphs = 0;
  CMediaSource* source = nullptr;

  DWORD TickCount() override { return now; }
  void SetTimer(HWND, UINT_PTR id, UINT ms) override { timers[id] = now + ms; }
  void KillTimer(HWND, UINT_PTR id) override { timers.erase(id); }
  void PostMessage(HWND, UINT message, WPARAM wparam, LPARAM) override {
    posted.emplace_back(message, wparam);
    history.emplace_back(message, wparam);
  }
  void PublishMediaInfo(const unsigned char* bytes, std::size_t size) override {
    published.emplace_back(bytes, bytes + size);
  }
  void ShowInfo(const wchar_t* title, const wchar_t* text) override { shown.emplace_back(title, text); }
  std::wstring GetText(int id) override { return L"text " + std::to_wstring(id); }
  std::unique_ptr<media::IMediaGraph> CreateGraph() override;

  // Moves the clock on in 10 ms steps as the dialog would live through them: timer 108 starts
  // the selected track, the end of a stream is handled, WM_PLAY_NEXT advances, the scan item's
  // command switches scan off, and with `poll` the position is asked every 700 ms.
  void Run(DWORD milliseconds, bool poll = false);
  // Posts of the message so far.
  int Count(UINT message) const;
};

}  // namespace vemo::test
