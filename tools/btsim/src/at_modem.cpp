// The AT side of the simulator: the phone's message store in PDU mode.
#include "btsim/bt_simulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vemo::btsim {
namespace {

// Ends a PDU typed after the "> " prompt. While a PDU is awaited, RunModem looks for this byte
// instead of a line end.
constexpr char kCtrlZ = 0x1A;
const std::string kOk = "\r\nOK\r\n";
const std::string kError = "\r\nERROR\r\n";

}  // namespace

// Takes mutex_ itself, so callers unlock first. The two flags are copied under the lock and the
// lock is dropped before writing, so the 150 ms pause holds up no other thread.
void BtSimulator::AtReply(const std::string& text) {
  bool split = false;
  {
    std::lock_guard lock(mutex_);
    if (atSilent_) return;
    split = atSplit_;
  }
  if (split && text.size() > 2) {
    // Cut inside the final token, the worst place for a reader.
    const std::size_t cut = text.size() - 3;
    // The six bytes of kOk are cut at 3: CR LF O goes out first, K CR LF follows 150 ms later.
    modem_.Write(std::string_view(text).substr(0, cut));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    modem_.Write(std::string_view(text).substr(cut));
  } else {
    modem_.Write(text);
  }
}

// Goes straight to the terminal, so neither the silent nor the split setting affects these bytes.
void BtSimulator::SendAtRaw(std::string_view bytes) { modem_.Write(bytes); }

void BtSimulator::RunModem() {
  // Kept across reads, since one read may end in the middle of a line or bring several lines at
  // once.
  std::string pending;
  char chunk[512];
  for (;;) {
    pollfd fds[2] = {{modem_.Master(), POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (::poll(fds, 2, 200) < 0) continue;
    if (fds[1].revents & POLLIN) return;
    if (!(fds[0].revents & POLLIN)) {
      if (fds[0].revents & (POLLHUP | POLLERR)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    const ssize_t n = ::read(modem_.Master(), chunk, sizeof chunk);
    if (n <= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    pending.append(chunk, static_cast<std::size_t>(n));
    for (;;) {
      bool awaitingPdu = false;
      {
        std::lock_guard lock(mutex_);
        // Looked up again on each pass, because the line just handled may have started the wait
        // for a PDU, and HandlePdu ends it.
        awaitingPdu = !pendingPduCommand_.empty();
      }
      if (awaitingPdu) {
        // The line end of the command itself comes before the PDU.
        while (!pending.empty() && (pending.front() == '\r' || pending.front() == '\n')) pending.erase(0, 1);
        const auto z = pending.find(kCtrlZ);
        if (z == std::string::npos) break;
        std::string pdu = pending.substr(0, z);
        pending.erase(0, z + 1);
        HandlePdu(pdu);
        continue;
      }
      const auto end = pending.find_first_of("\r\n");
      if (end == std::string::npos) break;
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      // After "AT" CR LF the cut at CR leaves the LF behind, which shows up here as an empty line.
      if (line.empty()) continue;
      HandleAtLine(line);
    }
  }
}

// Runs on the modem thread. The line is recorded before the silent and error settings are looked
// at, so WaitForAtLine sees commands that get no answer or a refusal. Each branch unlocks before
// AtReply, which locks again.
void BtSimulator::HandleAtLine(const std::string& line) {
  std::unique_lock lock(mutex_);
  atLines_.push_back(line);
  changed_.notify_all();
  // A phone that answers nothing does nothing either: it does not start waiting for a PDU that the
  // program, having had no prompt, never sends.
  if (atSilent_) return;
  // The test for an empty prefix is needed: an empty string is a prefix of every line, so without
  // it every command would fail.
  if (!atErrorPrefix_.empty() && line.rfind(atErrorPrefix_, 0) == 0) {
    lock.unlock();
    AtReply(kError);
    return;
  }
  // The commands that take a number are eight characters up to and including "=", so callers pass
  // 8. "AT+CMGD=5" gives 5, and a missing number gives 0.
  auto number = [&](std::size_t at) { return std::atoi(line.c_str() + at); };
  if (line == "AT+CMGF=0" || line == "AT+CNMI=2,1" || line == "AT") {
    lock.unlock();
    AtReply(kOk);
  } else if (line.rfind("AT+CMGW=", 0) == 0 || line.rfind("AT+CMGS=", 0) == 0) {
    const bool store = line[6] == 'W';
    // Only CMGW needs a free place. CMGS stores nothing, so a full SIM still sends.
    if (store && static_cast<int>(messages_.size()) >= simTotal_) {
      lock.unlock();
      AtReply("\r\n+CMS ERROR: 322\r\n");
      return;
    }
    // Switches the inner loop of RunModem from lines to a PDU ended by Ctrl-Z. HandlePdu reads the
    // name back to tell storing from sending.
    pendingPduCommand_ = store ? "CMGW" : "CMGS";
    lock.unlock();
    AtReply("\r\n> ");
  } else if (line.rfind("AT+CMSS=", 0) == 0) {
    const int index = number(8);
    auto it = std::find_if(messages_.begin(), messages_.end(), [&](const SimMessage& m) { return m.index == index; });
    if (it == messages_.end()) {
      lock.unlock();
      AtReply("\r\n+CMS ERROR: 321\r\n");
      return;
    }
    // The message stays in the store and is only marked as stored and sent. The reference comes
    // from the same counter that CMGS uses.
    it->status = 3;
    sentPdus_.push_back(it->pdu);
    const int reference = nextReference_++;
    lock.unlock();
    AtReply("\r\n+CMSS: " + std::to_string(reference) + "\r\n" + kOk);
  } else if (line.rfind("AT+CMGD=", 0) == 0) {
    const int index = number(8);
    const auto before = messages_.size();
    std::erase_if(messages_, [&](const SimMessage& m) { return m.index == index; });
    // No index matched if the size is unchanged, and the answer is then the same error as for
    // CMSS.
    const bool removed = messages_.size() != before;
    lock.unlock();
    AtReply(removed ? kOk : "\r\n+CMS ERROR: 321\r\n");
  } else if (line == "AT+CPMS?") {
    const std::string used = std::to_string(messages_.size());
    const std::string total = std::to_string(simTotal_);
    std::string reply = "\r\n+CPMS: \"SM\"," + used + "," + total + ",\"SM\"," + used + "," + total + ",\"SM\"," +
                        used + "," + total + "\r\n" + kOk;
    lock.unlock();
    AtReply(reply);
  } else if (line.rfind("AT+CMGL=", 0) == 0) {
    const int status = number(8);
    std::string reply;
    for (auto& m : messages_) {
      // Status 4 asks for all messages, any other value only for those with exactly that status.
      if (status != 4 && m.status != status) continue;
      // The length counts octets without the first one: 40 hex digits are 20 octets and are
      // reported as 19. The line is built before the status changes below, so an unread message is
      // still listed as 0 this time.
      reply += "\r\n+CMGL: " + std::to_string(m.index) + "," + std::to_string(m.status) + ",," +
               std::to_string(m.pdu.size() / 2 - 1) + "\r\n" + m.pdu;
      if (m.status == 0) m.status = 1;  // listed unread messages become read
    }
    reply += "\r\n" + kOk;
    lock.unlock();
    AtReply(reply);
  } else {
    lock.unlock();
    AtReply(kError);
  }
}

// Receives the text before Ctrl-Z, without the line ends in front of it. It is recorded in
// atLines_ next to the commands, so tests can wait for a PDU as well.
void BtSimulator::HandlePdu(const std::string& pdu) {
  std::unique_lock lock(mutex_);
  atLines_.push_back(pdu);
  changed_.notify_all();
  const std::string command = pendingPduCommand_;
  // Cleared before the check, so a bad PDU also brings the modem back to reading command lines.
  pendingPduCommand_.clear();
  if (pdu.empty() || pdu.size() % 2 != 0 ||
      !std::all_of(pdu.begin(), pdu.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
    lock.unlock();
    AtReply("\r\n+CMS ERROR: 304\r\n");
    return;
  }
  if (command == "CMGW") {
    int index = 1;
    // Takes the lowest free index from 1 up: with 1 and 3 in use the new message gets 2, so a
    // deleted index is used again.
    while (std::any_of(messages_.begin(), messages_.end(), [&](const SimMessage& m) { return m.index == index; }))
      ++index;
    messages_.push_back(SimMessage{index, 2, pdu});
    lock.unlock();
    AtReply("\r\n+CMGW: " + std::to_string(index) + "\r\n" + kOk);
  } else {
    sentPdus_.push_back(pdu);
    const int reference = nextReference_++;
    lock.unlock();
    AtReply("\r\n+CMGS: " + std::to_string(reference) + "\r\n" + kOk);
  }
}

// Lowering the capacity removes nothing. It only stops new messages until enough are deleted.
void BtSimulator::SetSimCapacity(int total) {
  std::lock_guard lock(mutex_);
  simTotal_ = total;
}

// Stores the message as unread (status 0) and returns its index, or -1 when the SIM is full.
int BtSimulator::DeliverMessage(const std::string& number, const std::u32string& text, const std::string& stamp14,
                                bool announce) {
  int index = 1;
  {
    std::lock_guard lock(mutex_);
    if (static_cast<int>(messages_.size()) >= simTotal_) return -1;  // a full SIM takes no more
    while (std::any_of(messages_.begin(), messages_.end(), [&](const SimMessage& m) { return m.index == index; }))
      ++index;
    messages_.push_back(SimMessage{index, 0, EncodeDeliverPdu(number, text, stamp14)});
  }
  // Sent after unlocking and without AtReply, so the announcement comes even while the modem is
  // set to silent.
  if (announce) modem_.Write("\r\n+CMTI: \"SM\"," + std::to_string(index) + "\r\n");
  return index;
}

// Puts a PDU in the store with the given status, unchecked and without an announcement. Returns
// the index, or -1 when full.
int BtSimulator::AddStoredPdu(int status, const std::string& pdu) {
  std::lock_guard lock(mutex_);
  if (static_cast<int>(messages_.size()) >= simTotal_) return -1;
  int index = 1;
  while (std::any_of(messages_.begin(), messages_.end(), [&](const SimMessage& m) { return m.index == index; }))
    ++index;
  messages_.push_back(SimMessage{index, status, pdu});
  return index;
}

std::vector<SimMessage> BtSimulator::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

std::vector<std::string> BtSimulator::AtLines() const {
  std::lock_guard lock(mutex_);
  return atLines_;
}

// Searches the whole record, so a line that came before the call satisfies it at once. Returns
// false when the time runs out.
bool BtSimulator::WaitForAtLine(std::string_view prefix, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    return std::any_of(atLines_.begin(), atLines_.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  });
}

void BtSimulator::SetAtSilent(bool silent) {
  std::lock_guard lock(mutex_);
  atSilent_ = silent;
}

// Stays in force until replaced; an empty prefix turns it off.
void BtSimulator::SetAtError(std::string_view commandPrefix) {
  std::lock_guard lock(mutex_);
  atErrorPrefix_ = commandPrefix;
}

void BtSimulator::SetAtSplitReplies(bool split) {
  std::lock_guard lock(mutex_);
  atSplit_ = split;
}

// Holds PDUs sent directly with CMGS and those sent from the store with CMSS, in order of sending.
std::vector<std::string> BtSimulator::SentPdus() const {
  std::lock_guard lock(mutex_);
  return sentPdus_;
}

}  // namespace vemo::btsim
