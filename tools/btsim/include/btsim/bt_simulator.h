// A simulated Bluetooth hands-free module and the AT modem of the phone behind it, each on a
// pseudo-terminal. The module plays kind 300 (9600 baud) or kind 200 (38400 baud) and answers only while
// the line is set to its speed, so probing finds it the way it finds a real module. It holds phones
// (address, name, phone book, call lists, messages), answers commands by rule, plays what a test asks
// for (calls, pairing, loss, pushes), and records every command frame and AT line it received.
// Faults on demand: silence, late responses, FE refusals, split writes, raw bytes of any kind.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vemo::btsim {

struct SimPhone {
  std::string address;                                 // 12 characters
  std::string name;                                    // UTF-8
  std::string phoneBook;                               // vCards, as the phone sends them
  std::vector<std::string> missed, received, dialled;  // numbers of the call lists
};

struct SimFrame {
  std::chrono::steady_clock::time_point at;
  std::uint8_t code = 0;
  std::vector<std::uint8_t> data;
};

struct SimMessage {
  int index = 0;
  int status = 0;   // 0 unread, 1 read, 2 stored unsent, 3 stored sent
  std::string pdu;  // hexadecimal
};

// A pseudo-terminal pair; the slave stays open so that the device lives while the program reopens it.
class Pty {
 public:
  Pty();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  bool IsReady() const { return master_ >= 0; }
  const std::string& Path() const { return path_; }
  int Master() const { return master_; }
  // The speed the line is set to now (as the program last configured it), in baud.
  unsigned Baud() const;
  void Write(std::string_view bytes);

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::mutex writeMutex_;
};

class BtSimulator {
 public:
  // kind 200 or 300; version major << 8 | minor.
  BtSimulator(int kind, int version);
  ~BtSimulator();
  BtSimulator(const BtSimulator&) = delete;
  BtSimulator& operator=(const BtSimulator&) = delete;

  bool IsReady() const { return module_.IsReady() && modem_.IsReady(); }
  const std::string& ModulePath() const { return module_.Path(); }
  const std::string& ModemPath() const { return modem_.Path(); }
  int Kind() const { return kind_; }

  // ---- Phones.
  void AddPhone(SimPhone phone);  // known to the module (paired)
  // The phone with this address connects (status frame 02/09 with status 1).
  void ConnectPhone(const std::string& address);
  // The link drops (kind 300: status 3; kind 200: status 2).
  void LoseConnection();
  // A phone pairs while the module is connectable (kind 200: 08 01, then 09 status 1).
  void PairPhone(SimPhone phone);
  std::string ConnectedAddress() const;

  // ---- Calls.
  // An incoming call: set-up state 1 (kind 300) and the number, reported `reports` times.
  void IncomingCall(const std::string& number, int reports = 1);
  // A call that becomes active brings its audio to the unit, as a module reports it, and the audio goes
  // again before the call ends.
  void RemoteAnswers();  // the far end takes a dialled call
  void RemoteHangsUp();
  void AudioState(bool on);
  void MusicState(bool playing);

  // ---- Phone books.
  // The phone pushes vCards (kind 300: 17, 18 blocks, 19 01; kind 200: 57 blocks, each after a 56).
  void PushPhoneBook(const std::string& vcards, std::size_t blockSize = 200);

  // ---- Faults.
  void SetSilent(bool silent);                         // answer nothing at all
  void SetResponseDelay(std::chrono::milliseconds d);  // answers come this late
  void SetRefuse(std::uint8_t code, bool refuse);      // kind 200: FE instead of FD and the answer
  void SetSplitWrites(bool split);                     // every write goes out in two parts, 20 ms apart
  void SendFrame(std::uint8_t code, const std::vector<std::uint8_t>& data);
  void SendRaw(std::string_view bytes);

  // ---- What the module received.
  std::vector<SimFrame> Received() const;
  std::size_t CountReceived(std::uint8_t code) const;
  bool WaitForFrame(std::uint8_t code, std::chrono::milliseconds timeout, std::size_t count = 1) const;
  void ClearReceived();

  // ---- The phone's message store (AT side).
  // Like a SIM, the store holds at most `total` messages and refuses any beyond (20 unless set).
  void SetSimCapacity(int total);
  // A message arrives: stored as unread, announced with "+CMTI:" unless quiet. Its index, or -1 when
  // the store is full.
  int DeliverMessage(const std::string& number, const std::u32string& text, const std::string& stamp14,
                     bool announce = true);
  int AddStoredPdu(int status, const std::string& pdu);  // its index, or -1 when full
  std::vector<SimMessage> Messages() const;
  std::vector<std::string> AtLines() const;  // commands received, without line ends; PDUs as sent
  bool WaitForAtLine(std::string_view prefix, std::chrono::milliseconds timeout) const;
  void SetAtSilent(bool silent);
  void SetAtError(std::string_view commandPrefix);  // that command gets "ERROR"
  void SetAtSplitReplies(bool split);
  void SendAtRaw(std::string_view bytes);

  // The SUBMIT PDUs the phone sent on (AT+CMGS and AT+CMSS), hexadecimal.
  std::vector<std::string> SentPdus() const;

 private:
  void RunModule();
  void RunModem();
  void HandleFrame(std::uint8_t code, const std::vector<std::uint8_t>& data);
  void HandleB(std::uint8_t code, const std::vector<std::uint8_t>& data);
  void HandleA(std::uint8_t code, const std::vector<std::uint8_t>& data);
  void HandleAtLine(const std::string& line);
  void HandlePdu(const std::string& pdu);
  bool AtSpeed() const;
  void Emit(std::uint8_t code, const std::vector<std::uint8_t>& data);
  void EmitBytes(const std::string& bytes);
  void AtReply(const std::string& text);
  void StatusFrame(int status, const SimPhone& phone);
  // The call audio to `on`: true when that changed it. EmitCallAudio also reports the change.
  bool SwitchCallAudio(bool on);
  void EmitCallAudio(bool on);
  void SendTransfer(const std::string& text, std::uint8_t start, std::uint8_t block, std::uint8_t end);
  const SimPhone* FindPhone(const std::string& address) const;
  std::string CallListText(const std::vector<std::string>& numbers) const;

  const int kind_;
  const int version_;
  Pty module_;
  Pty modem_;
  int stopFd_ = -1;
  std::thread moduleThread_;
  std::thread modemThread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<SimPhone> phones_;
  std::string connected_;
  bool silent_ = false;
  std::chrono::milliseconds delay_{0};
  std::vector<std::uint8_t> refused_;
  bool split_ = false;
  std::vector<SimFrame> received_;
  bool audio_ = false;
  std::size_t pushAcks_ = 0;

  std::vector<SimMessage> messages_;
  int simTotal_ = 20;
  std::vector<std::string> atLines_;
  std::vector<std::string> sentPdus_;
  bool atSilent_ = false;
  std::string atErrorPrefix_;
  bool atSplit_ = false;
  std::string pendingPduCommand_;  // "CMGW" or "CMGS" while a PDU is awaited
  int nextReference_ = 1;
};

// The simulator's own PDU encoder (not the program's): SMS-DELIVER in the GSM alphabet or UCS2.
std::string EncodeDeliverPdu(const std::string& number, const std::u32string& text, const std::string& stamp14);

}  // namespace vemo::btsim
