/*
 * Plays audio in memory on a clock that AudioWorld::Run advances. CreateGraph hands the engine a
 * FakeGraph and keeps a raw pointer to it, and that graph works out its position from the world's
 * clock. Each step of Run fires a due start timer, lets the graph queue its end of stream for the
 * engine, then delivers the posted messages. The world's source must be set before a step has any
 * of these to deliver.
 */
#include "audio_fakes.h"

#include <win/messages.h>

namespace vemo::test {

namespace {
constexpr REFERENCE_TIME kUnitsPerMs = 10'000;
}

std::unique_ptr<media::IMediaGraph> AudioWorld::CreateGraph() {
  ++graphs;
  auto fake = std::make_unique<FakeGraph>(*this);
  graph = fake.get();
  return fake;
}

FakeGraph::~FakeGraph() {
  // A newer graph may already be registered when an older one dies, and its pointer must stay.
  if (world_.graph == this) world_.graph = nullptr;
}

HRESULT FakeGraph::RenderFile(const wchar_t* path) {
  path_ = path;
  const auto found = world_.lengths.find(path_);
  world_.calls.push_back(L"render");
  if (found == world_.lengths.end()) return VFW_E_CANNOT_RENDER;
  duration_ = static_cast<REFERENCE_TIME>(found->second * 10'000'000);
  world_.starts.push_back({world_.now, -1, path_});
  return S_OK;
}

REFERENCE_TIME FakeGraph::Position() const {
  REFERENCE_TIME position = base_;
  // Time counts from since_: base_ 0 and 2500 ms of running give 25,000,000 units, or 2.5 s.
  if (state_ == media::State_Running) position += static_cast<REFERENCE_TIME>(world_.now - since_) * kUnitsPerMs;
  return position < duration_ ? position : duration_;
}

HRESULT FakeGraph::Run() {
  world_.calls.push_back(L"run");
  // A repeated Run must not restart the count, or the time played since since_ would be lost.
  if (state_ != media::State_Running) {
    base_ = Position();
    since_ = world_.now;
  }
  state_ = media::State_Running;
  return S_OK;
}

HRESULT FakeGraph::Pause() {
  world_.calls.push_back(L"pause");
  base_ = Position();
  state_ = media::State_Paused;
  return S_OK;
}

HRESULT FakeGraph::Stop() {
  base_ = Position();
  state_ = media::State_Stopped;
  return S_OK;
}

HRESULT FakeGraph::SetCurrentPosition(REFERENCE_TIME position) {
  world_.calls.push_back(L"seek " + std::to_wstring(position / 10'000'000));
  base_ = position;
  since_ = world_.now;
  ended_ = false;
  return S_OK;
}

HRESULT FakeGraph::GetEvent(long* code, LONG_PTR* p1, LONG_PTR* p2, long) {
  if (events_.empty()) return E_ABORT;
  *code = events_.front();
  *p1 = 0;
  *p2 = 0;
  events_.pop_front();
  return S_OK;
}

bool FakeGraph::CheckEnd() {
  // One completion per pass: ended_ blocks a second event until a seek clears it.
  if (ended_ || state_ != media::State_Running || duration_ == 0 || Position() < duration_) return false;
  ended_ = true;
  events_.push_back(media::EC_COMPLETE);
  return true;
}

void AudioWorld::Run(DWORD milliseconds, bool poll) {
  const DWORD end = now + milliseconds;
  while (now < end) {
    now += 10;
    if (poll && now % 700 == 0 && source != nullptr) source->GetPosition();
    auto timer = timers.find(IDT_START_TRACK);
    if (timer != timers.end() && timer->second <= now) {
      timers.erase(timer);  // the dialog kills the timer first
      source->Engine().StartTrack();
      // RenderFile logs -1 as the index; the engine's own index is filled in here.
      if (graph != nullptr && !starts.empty() && starts.back().index < 0) {
        starts.back().index = source->Engine().GetIndex();
      }
    }
    if (graph != nullptr && graph->CheckEnd()) source->Engine().HandleGraphEvents();
    while (!posted.empty()) {
      const auto [message, wparam] = posted.front();
      // Removed before it is handled, because a handler may post again.
      posted.pop_front();
      if (message == WM_PLAY_NEXT) source->Next(0);
      if (message == WM_COMMAND && wparam == IDM_PLAY_SCAN) source->Engine().SetPlayMode(PLAY_MODE_SCAN);
    }
  }
}

int AudioWorld::Count(UINT message) const {
  int n = 0;
  for (const auto& [m, w] : history) n += m == message ? 1 : 0;
  return n;
}

}  // namespace vemo::test
