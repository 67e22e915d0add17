// The link against the simulated module: probing and the remembered kind, exchanges, late responses,
// faults on the line and closing while frames stream in; the exact bytes of every command of both kinds.
#include <telephone/bt_link.h>
#include <telephone/bt_module_a.h>
#include <telephone/bt_module_b.h>

#include "support/sim_fixture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

class LinkSim : public SimTest {
 protected:
  // The frames the module received, without the probes.
  std::vector<std::pair<std::uint8_t, Bytes>> Commands() {
    std::vector<std::pair<std::uint8_t, Bytes>> out;
    for (const auto& f : sim_->Received()) out.emplace_back(f.code, f.data);
    return out;
  }
  // Waits until the module has received `count` frames; with none expected it gives a stray frame
  // 150 ms to show up. A fixed pause alone was too short for a loaded machine.
  void Settle(std::size_t count) {
    if (count == 0) {
      std::this_thread::sleep_for(150ms);
      return;
    }
    // On a timeout this returns without failing; the caller's comparison then reports what is
    // missing.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (Commands().size() < count && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  }
};

TEST_F(LinkSim, UnknownKindProbesKind200FirstAndRemembersIt) {
  MakeSim(200, 0x203);
  CBtLink link(host_);
  ASSERT_EQ(link.Open(4), 0);
  // The default of 99 would show up if nothing had been stored, so 0 proves that the kind was
  // written.
  EXPECT_EQ(host_.GetIntParam(L"bt_module", 99), 0);
  EXPECT_EQ(link.GetModuleKind(), BT_KIND_A);
  EXPECT_EQ(sim_->Received().front().code, 0x01);
}

TEST_F(LinkSim, WrongRememberedKindFlipsAndTheNextOpenFindsTheModule) {
  MakeSim(200, 0x203);
  // The stored value 1 selects the probe of kind 300, which a kind 200 module does not answer.
  // Open then returns -2 and stores 0, and it takes a second Open to use the new value.
  host_.SetParam(L"bt_module", 1);
  CBtLink link(host_);
  EXPECT_EQ(link.Open(4), -2);
  EXPECT_EQ(host_.GetIntParam(L"bt_module", 99), 0);
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(sim_->CountReceived(0x01), 0u);  // kind 300's probe at 9600 was not heard
  ASSERT_EQ(link.Open(4), 0);
  EXPECT_EQ(link.GetModuleKind(), BT_KIND_A);
}

TEST_F(LinkSim, Kind300IsFoundAfterOneFailedStart) {
  MakeSim(300, 0x204);
  CBtLink link(host_);
  // With nothing remembered kind 200 is tried first; the failure stores 1, so the next Open probes
  // for kind 300.
  EXPECT_EQ(link.Open(4), -2);
  EXPECT_EQ(host_.GetIntParam(L"bt_module", 99), 1);
  ASSERT_EQ(link.Open(4), 0);
  EXPECT_EQ(link.GetModuleKind(), BT_KIND_B);
}

TEST_F(LinkSim, UnknownRememberedValueCountsAsNotFound) {
  MakeSim(200, 0x203);
  // 7 is neither 0 nor 1. It must lead to the same probing as a missing value and be overwritten
  // by the kind that answers.
  host_.SetParam(L"bt_module", 7);
  CBtLink link(host_);
  ASSERT_EQ(link.Open(4), 0);
  EXPECT_EQ(host_.GetIntParam(L"bt_module", 99), 0);
}

TEST_F(LinkSim, MissingPortIsMinusOne) {
  MakeSim(200, 0x203);
  // The variable names the device behind port 4, and the final 1 replaces a value that is already
  // set. It has to follow MakeSim so that this path is the one in force when Open runs.
  setenv("VEMO_COM4", (session_.Base() / "no-such-device").c_str(), 1);
  CBtLink link(host_);
  EXPECT_EQ(link.Open(4), -1);
}

TEST_F(LinkSim, LateResponseIsTakenByTheNextExchange) {
  MakeSim(200, 0x203);
  CBtLink link(host_);
  ASSERT_EQ(link.Open(4), 0);
  link.SetPollDelay(5);
  sim_->SetResponseDelay(300ms);
  BT_FRAME r;
  // The answer takes 300 ms, so a limit of 100 ms must fail. The 500 ms pause then lets it arrive
  // while no exchange is waiting, and it lies ready when the next one starts.
  EXPECT_EQ(link.Transact(0x02, {}, &r, 100), 0);  // state query, answered too late
  std::this_thread::sleep_for(500ms);
  sim_->SetResponseDelay(0ms);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(link.Transact(0x04, {}, &r, 3000), 1);  // paired count; gets the stale state answer at once
  EXPECT_LT(std::chrono::steady_clock::now() - started, 100ms);
  EXPECT_EQ(r.code, 0x50);
  EXPECT_EQ(r.length, 2);  // the state answer has two bytes; the count answer one
}

TEST_F(LinkSim, RefusalFailsTheExchange) {
  MakeSim(200, 0x203);
  CBtLink link(host_);
  ASSERT_EQ(link.Open(4), 0);
  // 0x20 is the code that Answer sends on this kind. The second call shows that a refusal does not
  // block later exchanges.
  sim_->SetRefuse(0x20, true);
  EXPECT_EQ(link.GetModule()->Answer(), 0);
  sim_->SetRefuse(0x20, false);
  EXPECT_EQ(link.GetModule()->Answer(), 1);
}

TEST_F(LinkSim, SilentModuleTimesOut) {
  MakeSim(200, 0x203);
  CBtLink link(host_);
  ASSERT_EQ(link.Open(4), 0);
  sim_->SetSilent(true);
  BT_FRAME r;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(link.Transact(0x02, {}, &r, 200), 0);
  // The bound is 10 ms below the requested 200 ms, which leaves room for timer granularity.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 190ms);
}

TEST_F(LinkSim, FaultsOnTheLineDropOnlyTheBadFrames) {
  MakeSim(300, 0x204);
  // Remembering kind 300 beforehand spares the failed first Open that an unknown kind would cost.
  host_.SetParam(L"bt_module", 1);
  CBtLink link(host_);
  ASSERT_EQ(link.Open(4), 0);
  link.SetPollDelay(5);
  sim_->SetSplitWrites(true);
  sim_->SendFrame(0x1F, {1});                                 // split in two writes: still one frame
  // The frame announces two data bytes, but the first 0xFF cuts it after one. The remaining 01 FF
  // is no frame either, so both pieces must go.
  sim_->SendRaw(std::string("\x1F\x02\x01\xFF\x01\xFF", 6));  // 0xFF in the data
  sim_->SendRaw(std::string("\x1F\x05\x01\xFF", 4));          // wrong length
  sim_->SendRaw(std::string("\x30\x31\x99\x00\x00", 5));      // garbage without an end
  // The leading 0xFF ends the garbage sent before it; only then can 1F 01 00 FF be read as a frame
  // of its own.
  sim_->SendRaw(std::string("\xFF\x1F\x01\x00\xFF", 5));
  ASSERT_TRUE(host_.WaitForEvent(14, 10s));
  // Event 13 comes from the first frame and 14 from the last. A damaged frame let through would
  // add to this list, and waiting for 14 makes sure that everything sent earlier has been handled.
  EXPECT_EQ(host_.EventCodes(), (std::vector<int>{13, 14}));
}

TEST_F(LinkSim, CloseDuringTrafficIsPrompt) {
  MakeSim(300, 0x204);
  host_.SetParam(L"bt_module", 1);
  CBtLink link(host_);
  ASSERT_EQ(link.Open(4), 0);
  link.SetPollDelay(50);
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    while (!stop.load()) sim_->SendFrame(0x1F, {1});
  });
  std::this_thread::sleep_for(200ms);
  const auto started = std::chrono::steady_clock::now();
  link.Close();
  // Taken before the flood is stopped, so the time covers Close alone, with frames still coming
  // in.
  const auto took = std::chrono::steady_clock::now() - started;
  stop.store(true);
  // The thread must be joined before the test returns, because destroying a joinable std::thread
  // terminates the program.
  flood.join();
  EXPECT_LT(took, 300ms);
  EXPECT_FALSE(link.IsOpen());
  // Close also ends the module's life, so a pointer taken from GetModule earlier must not be used
  // after it.
  EXPECT_EQ(link.GetModule(), nullptr);
}

// ---- Golden wire tables.

TEST_F(LinkSim, Kind300CommandBytes) {
  MakeSim(300, 0x204);
  sim_->AddPhone(Phone("00112233AABB", "Ph"));
  host_.SetParam(L"bt_module", 1);
  CBtLink link(host_);
  ASSERT_EQ(link.Open(4), 0);
  BT_DEVICE d;
  const std::string address = "00112233AABB";
  std::copy(address.begin(), address.end(), d.address.begin());
  d.name = L"Ph";
  d.linkState = 0;
  // Connect(0) at the end of the test needs this record in slot 0.
  ASSERT_EQ(link.AddPairedDevice(d), 0);
  sim_->ClearReceived();
  CBtModule* m = link.GetModule();
  // Each row pairs a call with the first frame it must send; code 0 means that it must send
  // nothing. The rows run in order on one link: the second GetVersion sends nothing because the
  // first row has already fetched the version.
  const std::vector<std::pair<std::function<void()>, std::pair<std::uint8_t, Bytes>>> table = {
      {[&] {
         EXPECT_EQ(m->GetVersion(), 0);  // the answer comes as an event frame
         // The version arrives later as an event frame. Without this wait the next row could run
         // too early and not get 0x204.
         const auto deadline = std::chrono::steady_clock::now() + 5s;
         while (!m->IsNewFirmware() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
       },
       {0x0B, {}}},
      {[&] { EXPECT_EQ(m->GetVersion(), 0x204); }, {0, {}}},
      {[&] { EXPECT_EQ(m->Answer(), 1); }, {0x01, {}}},
      {[&] { m->Command(2); }, {0x02, {}}},
      {[&] { EXPECT_EQ(m->HangUp(), 1); }, {0x03, {}}},
      {[&] { EXPECT_EQ(m->Dial(L"12+#"), 1); }, {0x06, Of("12+#")}},
      {[&] { m->TransferAudio(); }, {0x07, {}}},
      {[&] { m->Disconnect(); }, {0x0E, {}}},
      {[&] { m->SendDtmf(L'5'); }, {0x13, Of("5")}},
      {[&] { m->MusicControl(3); }, {0x14, {3}}},
      {[&] { m->Command(28, 1); }, {0x1C, {1}}},
      {[&] { m->Command(28, 0); }, {0x1C, {0}}},
      {[&] { m->SetName(L"VM800"); }, {0x1D, {'V', 'M', '8', '0', '0', 0}}},
      {[&] { m->SetPin("5807"); }, {0x1F, Of("5807")}},
      {[&] { m->Command(35); }, {0x23, {}}},
      {[&] { m->Command(36); }, {0x24, {}}},
      {[&] { m->Command(37); }, {0x25, {}}},
      {[&] { m->Command(38); }, {0x26, {}}},
      {[&] { m->RequestPairedList(); }, {0x27, {}}},
      {[&] { m->Command(99); }, {0, {}}},  // unknown: nothing sent
      {[&] { m->SetVolume(15); }, {0, {}}},
  };
  for (const auto& [call, expected] : table) {
    sim_->ClearReceived();
    call();
    // An expected frame ends the wait as soon as it arrives, while a row that expects none waits
    // the full pause for a stray one.
    Settle(expected.first == 0 ? 0 : 1);
    const auto got = Commands();
    if (expected.first == 0) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_FALSE(got.empty()) << std::hex << int(expected.first);
    EXPECT_EQ(got.front(), expected) << std::hex << int(expected.first);
  }
  // The state query waits for its answer; connecting sends the address when the phone is not connected.
  sim_->ClearReceived();
  // Command numbers are the frame codes in decimal, so 25 sends 0x19. Connect sends a second 0x19
  // of its own before the address, which makes three frames in all.
  EXPECT_EQ(m->Command(25), 0);
  EXPECT_EQ(m->Connect(0), 1);
  Settle(3);
  EXPECT_EQ(Commands(), (std::vector<std::pair<std::uint8_t, Bytes>>{{0x19, {}}, {0x19, {}}, {0x1E, Of(address)}}));
  EXPECT_EQ(m->Connect(16), 0);
}

TEST_F(LinkSim, Kind200CommandBytes) {
  MakeSim(200, 0x203);
  sim_->AddPhone(Phone("00112233AABB", "Ph"));
  CBtLink link(host_);
  ASSERT_EQ(link.Open(4), 0);
  const std::string address = "00112233AABB";
  // The cast holds because Open has just found a kind 200 module, for which the link creates a
  // CBtModuleA.
  auto* m = static_cast<CBtModuleA*>(link.GetModule());
  // Volumes are limited to 0 through 15: 20 goes out as 0x0F and -3 as 0x00. The last three rows
  // are calls that this kind answers without sending anything.
  const std::vector<std::pair<std::function<void()>, std::pair<std::uint8_t, Bytes>>> table = {
      {[&] { EXPECT_EQ(m->GetVersion(), 0x203); }, {0x01, {}}},
      {[&] { EXPECT_EQ(m->Command(2), 0x0201); }, {0x02, {}}},
      {[&] { m->Command(7, 1); }, {0x07, {1}}},
      {[&] { m->Disconnect(); }, {0x08, {1}}},
      {[&] { m->Command(9); }, {0x09, {}}},
      {[&] { m->SetPin("5807"); }, {0x0B, Of("5807")}},
      {[&] { m->SetName(L"VM800"); }, {0x0C, Of("VM800")}},
      {[&] { EXPECT_EQ(m->Answer(), 1); }, {0x20, {}}},
      {[&] { EXPECT_EQ(m->HangUp(), 1); }, {0x21, {}}},
      {[&] { EXPECT_EQ(m->Dial(L"5551234"), 1); }, {0x24, Of("5551234")}},
      {[&] { EXPECT_EQ(m->SendDtmf(L'#'), 1); }, {0x25, Of("#")}},
      {[&] { m->TransferAudio(); }, {0x26, {}}},
      {[&] { m->SetVolume(20); }, {0x28, {0x0F}}},
      {[&] { m->SetVolume(-3); }, {0x28, {0x00}}},
      {[&] { m->Command(40, 7); }, {0x28, {0x07}}},
      {[&] { m->GetCallNumber(); }, {0x2A, {}}},
      {[&] { m->Command(83); }, {0x53, {1}}},
      {[&] { m->RequestPairedList(); }, {0, {}}},
      {[&] { m->MusicControl(1); }, {0, {}}},
      {[&] { m->Command(25); }, {0, {}}},
  };
  for (const auto& [call, expected] : table) {
    sim_->ClearReceived();
    call();
    Settle(expected.first == 0 ? 0 : 1);
    const auto got = Commands();
    if (expected.first == 0) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_FALSE(got.empty()) << std::hex << int(expected.first);
    EXPECT_EQ(got.front(), expected) << std::hex << int(expected.first);
  }
  // The module's paired list, then pairing by address, the remote name and unpairing.
  sim_->ClearReceived();
  // Reading the list asks for the count with 0x04 and then for each entry with 0x05. Entries count
  // from 1 on the wire and from 0 in the table, so entry 1 lands in slot 0.
  EXPECT_EQ(m->ReadPairedList(), 1);
  EXPECT_EQ(link.GetPairedDevice(0)->name, L"00:11:22:33:AA:BB");
  EXPECT_EQ(Commands(), (std::vector<std::pair<std::uint8_t, Bytes>>{{0x04, {}}, {0x05, {1}}}));
  EXPECT_EQ(m->RequestRemoteName(0), 1);
  EXPECT_EQ(link.GetPairedDevice(0)->name, L"Ph");
  EXPECT_EQ(m->RequestRemoteName(16), 0);
  sim_->ClearReceived();
  EXPECT_EQ(m->Connect(0), 1);
  // The phone has to be connected before Unpair is tested, since that call must first disconnect
  // it.
  ASSERT_TRUE(host_.WaitForEvent(6, 10s));
  // The connect frame carries a 1 and the 12 address characters, 13 bytes in all, and follows a
  // state query.
  Bytes connect{1};
  for (char c : address) connect.push_back(static_cast<std::uint8_t>(c));
  EXPECT_EQ(Commands(), (std::vector<std::pair<std::uint8_t, Bytes>>{{0x02, {}}, {0x07, connect}}));
  sim_->ClearReceived();
  EXPECT_EQ(m->Unpair(0), 0);
  Settle(2);
  // The order matters here: the disconnect frame 0x08 goes out before 0x06 removes the pairing by
  // address.
  EXPECT_EQ(Commands(), (std::vector<std::pair<std::uint8_t, Bytes>>{{0x08, {1}}, {0x06, Of(address)}}));
}

}  // namespace
