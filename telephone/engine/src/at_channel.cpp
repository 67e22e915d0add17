/*
 * Sends AT commands over a serial port, collects the replies and reports new-message notices found
 * in the same bytes. Transact and TransactOk hold the mutex from the write to the end of the read,
 * so two callers cannot mix their replies. ReadReply and PollUnsolicited both pass received text
 * to CountNewMessageLines, which posts one event per notice. Open has to succeed first; on a
 * closed port the transactions return 0.
 */
#include <telephone/at_channel.h>
#include <telephone/phone_types.h>

#include <base/strings.h>

#include <array>

namespace {
constexpr std::string_view kNewMessage = "+CMTI:";
constexpr DWORD kReadPauseMs = 100;
}  // namespace

CATChannel::CATChannel(IPhoneHost& host) : host_(host) {}

CATChannel::~CATChannel() { Close(); }

bool CATChannel::Open(std::wstring_view port) {
  std::lock_guard lock(mutex_);
  if (port_.IsOpen()) return true;
  vemo::serial::LineSettings settings;
  settings.baud = kBaud;
  if (port_.Open(vemo::WideToUtf8(port), settings) != vemo::serial::SerialStatus::Ok) {
    port_.Close();
    return false;
  }
  port_.Purge(true, true);
  // Selects PDU mode, then asks for "+CMTI:" notices. Neither result is checked, so the channel
  // opens even if the phone refuses. TransactOk locks mutex_ again here, which therefore must be
  // recursive.
  TransactOk(L"AT+CMGF=0\r\n", "\r\nOK\r\n", 3000);
  TransactOk(L"AT+CNMI=2,1\r\n", "\r\nOK\r\n", 3000);
  return true;
}

void CATChannel::Close() {
  std::lock_guard lock(mutex_);
  port_.Close();
  pending_.clear();
}

bool CATChannel::IsOpen() const { return port_.IsOpen(); }

int CATChannel::Write(std::wstring_view command) {
  if (!port_.IsOpen()) return -1;
  const std::string bytes = vemo::WideToAnsi(command);
  if (bytes.size() >= kMaxCommandBytes) return -1;
  const auto written = port_.Write(bytes.data(), bytes.size(), 5000);
  return written < 0 ? -1 : static_cast<int>(written);
}

int CATChannel::CountNewMessageLines(std::string_view text) {
  int count = 0;
  for (std::size_t at = text.find(kNewMessage); at != std::string_view::npos;
       at = text.find(kNewMessage, at + kNewMessage.size())) {
    ++count;
  }
  for (int i = 0; i < count; ++i) host_.PostEvent(notify_, PHONE_EVENT_NEW_SMS, 0);
  return count;
}

int CATChannel::ReadReply(std::wstring& reply, int& found, std::string_view token, DWORD idleMs) {
  reply.clear();
  found = 0;
  if (!port_.IsOpen()) return 0;
  vemo::Clock& clock = host_.GetClock();
  DWORD lastData = clock.TickCount();
  std::string text;
  std::size_t searchFrom = 0;
  // Covers the token or "ERROR" (5 characters), whichever is longer. With a 6-character token and
  // 100 bytes read, the next search starts at 94.
  const std::size_t keep = std::max<std::size_t>(token.size(), 5);
  std::array<char, 1024> chunk{};
  int result = 0;
  for (;;) {
    // Limits the silence since the last data, not the whole reply; the unsigned difference
    // survives a tick counter wrap.
    if (clock.TickCount() - lastData > idleMs) break;
    const std::size_t room = kMaxReplyBytes - text.size();
    if (room == 0) break;
    const auto n = port_.Read(chunk.data(), std::min(room, chunk.size()));
    if (n < 0) break;
    if (n == 0) {
      host_.Sleep(kReadPauseMs);
      continue;
    }
    lastData = clock.TickCount();
    text.append(chunk.data(), static_cast<std::size_t>(n));
    if (text.find(token, searchFrom) != std::string::npos) {
      found = 1;
      result = 1;
      break;
    }
    if (text.find("ERROR", searchFrom) != std::string::npos) {
      result = 1;
      break;
    }
    // A token cut between two reads is still found next time.
    searchFrom = text.size() > keep ? text.size() - keep : 0;
  }
  // Runs after a timeout too: these bytes have left the port, and no later poll would see their
  // notices.
  CountNewMessageLines(text);
  if (result) reply = vemo::AnsiToWide(text);
  return result;
}

int CATChannel::ReadOk(std::string_view token, DWORD idleMs) {
  std::wstring reply;
  int found = 0;
  return ReadReply(reply, found, token, idleMs) && found;
}

// A result of 1 with found 0 means the phone answered ERROR; 0 means a failed write or no complete
// reply.
int CATChannel::Transact(std::wstring_view command, std::wstring& reply, int& found, std::string_view token,
                         DWORD idleMs) {
  std::lock_guard lock(mutex_);
  found = 0;
  reply.clear();
  if (Write(command) <= 0) return 0;
  return ReadReply(reply, found, token, idleMs);
}

int CATChannel::TransactOk(std::wstring_view command, std::string_view token, DWORD idleMs) {
  std::lock_guard lock(mutex_);
  if (Write(command) <= 0) return 0;
  return ReadOk(token, idleMs);
}

int CATChannel::PollUnsolicited() {
  std::lock_guard lock(mutex_);
  if (!port_.IsOpen()) return 0;
  std::array<char, 1024> chunk{};
  const auto n = port_.Read(chunk.data(), chunk.size());
  if (n <= 0) return 0;
  pending_.append(chunk.data(), static_cast<std::size_t>(n));
  // Count only complete lines; keep a cut one for the next poll.
  const std::size_t lastBreak = pending_.rfind('\n');
  // If a read ends in "\r\n+CM", the line break is counted and erased while "+CM" waits for its
  // rest.
  if (lastBreak == std::string::npos) {
    if (pending_.size() > 1024) pending_.clear();
    return 0;
  }
  const int count = CountNewMessageLines(std::string_view(pending_).substr(0, lastBreak + 1));
  pending_.erase(0, lastBreak + 1);
  return count;
}
