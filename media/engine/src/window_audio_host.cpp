/*
 * Connects the audio engine's host interface to the running application. Clock, timers and
 * messages go to the window layer, texts and dialogs to the application's own classes, and graphs
 * come from FilterGraph. Decoder preparation runs on a thread that the host owns.
 */
#include <media_engine/audio_engine_host.h>

#include <core/core_cmd.h>
#include <core/paramkeys.h>
#include <core/vemocore.h>
#include <file/file_system.h>
#include <skins/vemo_skins.h>
#include <win/queue.h>

// Destroying a joinable std::thread ends the process, so the destructor waits for the preparation
// to finish.
WindowAudioHost::~WindowAudioHost() {
  if (preparer_.joinable()) preparer_.join();
}

// A finished thread stays joinable until it is joined, so repeated calls start no second
// preparation.
void WindowAudioHost::PrepareGraphs() {
  if (!preparer_.joinable()) preparer_ = std::thread([] { vemo::media::PrepareAudioDecoders(); });
}

DWORD WindowAudioHost::TickCount() { return ::GetTickCount(); }

void WindowAudioHost::SetTimer(HWND window, UINT_PTR id, UINT milliseconds) {
  ::SetTimer(window, id, milliseconds, nullptr);
}

// Without the leading :: the name would find this member, which would then call itself.
void WindowAudioHost::KillTimer(HWND window, UINT_PTR id) { ::KillTimer(window, id); }

void WindowAudioHost::PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  ::PostMessage(window, message, wparam, lparam);
}

void WindowAudioHost::PublishMediaInfo(const unsigned char* bytes, std::size_t size) {
  // Stored before the message goes out, so that a receiver reading the parameter finds the new
  // record.
  CVemoCore::SetParam(PARAM_KEY_MEDIA_INFO, PARAM_TEMP_DATA, bytes, static_cast<int>(size));
  CVemoCore::SendAppMsg(0, 1, CORE_CMD_MEDIA_INFO);
}

void WindowAudioHost::ShowInfo(const wchar_t* title, const wchar_t* text) { CFileSystem::ShowInfoDlg(title, text); }

std::wstring WindowAudioHost::GetText(int id) { return CVemoSkins::GetString(id); }

std::unique_ptr<vemo::media::IMediaGraph> WindowAudioHost::CreateGraph() { return vemo::media::FilterGraph::Create(); }
