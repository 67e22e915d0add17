// The phone engine against the simulated module: start-up of both kinds, pairing and connection, calls
// filed in the call log on a fake clock, phone-book and call-list downloads, pushes and music.
#include <telephone/bt_phone.h>

#include "support/sim_fixture.h"

#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string kBook =
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0;=E4=B8=89\r\n"
    "TEL;CELL:13800138000\r\nTEL;HOME:010-1234\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ann Lee\r\nTEL:555\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nTEL;WORK:999\r\nEND:VCARD\r\n";

class PhoneSim : public SimTest {
 protected:
  std::vector<std::wstring> ContactNames(CBtPhone& phone) {
    std::vector<std::wstring> names;
    for (int i = 0; i < phone.GetContactCount(); ++i) names.push_back(phone.GetContact(i)->name);
    return names;
  }
};

TEST_F(PhoneSim, Kind300StartConnectsAndDownloads) {
  MakeSim(300, 0x204);
  auto phone300 = Phone("00112233AABB", "Car phone", kBook);
  phone300.missed = {"5550101", "+4912"};
  sim_->AddPhone(phone300);
  host_.SetParam(L"bt_module", 1);
  host_.SetStrParam(L"bt_name", L"MyCar");
  CBtPhone phone(host_);
  phone.SetLinkParam(5);
  ASSERT_EQ(phone.Start(), PHONE_START_OK);
  EXPECT_EQ(phone.GetModuleKind(), BT_KIND_B);
  EXPECT_EQ(phone.GetVersionText(), L"Bluetooth Software Ver: 2.04");
  EXPECT_TRUE(phone.SupportsDownload());
  ASSERT_TRUE(sim_->WaitForFrame(0x1D, 10s));
  for (const auto& f : sim_->Received()) {
    if (f.code != 0x1D) continue;
    EXPECT_EQ(f.data, (std::vector<std::uint8_t>{'M', 'y', 'C', 'a', 'r', 0}));
  }
  // The paired list from the module, then the automatic connection.
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_PAIRED_LIST_DONE, 10s));
  EXPECT_TRUE(phone.TakeReconnectStarted());
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_CONNECTED, 10s));
  EXPECT_EQ(phone.GetConnectedSlot(), 0);
  EXPECT_EQ(phone.GetDeviceName(), L"Car phone");
  phone.OnDeviceConnected();
  EXPECT_TRUE(phone.PhoneBookStale());  // never downloaded

  // Phone book.
  phone.SetContactsDownloading(true);
  phone.RequestContacts();
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_DOWNLOAD_FINISHED, 10s));
  phone.SetContactsDownloading(false);
  EXPECT_EQ(ContactNames(phone), (std::vector<std::wstring>{L"999", L"Ann Lee", L"\u5F20 \u4E09"}));
  EXPECT_EQ(phone.GetContact(2)->numbers.size(), 2u);
  EXPECT_EQ(phone.PhoneContactFileName(), L"303031313232333341414242contact.dat");
  EXPECT_TRUE(std::filesystem::exists(host_.ProfileFile(phone.PhoneContactFileName())));
  EXPECT_EQ(phone.SearchContacts(L"z"), 1);

  // Missed calls: only numbers made of digits and '-' are taken.
  phone.SetCallListDownloading(true, CALL_LIST_MISSED);
  EXPECT_EQ(phone.RequestCallList(CALL_LIST_MISSED), 1);
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_DOWNLOAD_FINISHED, 10s, 2));
  phone.SetCallListDownloading(false, -1);
  phone.SetCallListDownloaded(CALL_LIST_MISSED, true);
  ASSERT_EQ(phone.GetCallCount(CALL_LIST_MISSED), 1);
  EXPECT_EQ(phone.GetCallEntry(0, CALL_LIST_MISSED)->number, L"5550101");
  EXPECT_EQ(phone.RequestCallList(CALL_LIST_MISSED), 0);  // already there
  EXPECT_FALSE(std::filesystem::exists(host_.ProfileFile(L"callrec.dat")));

  // Music.
  EXPECT_EQ(phone.MusicControl(3), 1);
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_MUSIC_PLAYING, 10s));
  EXPECT_TRUE(phone.IsMusicPlaying());

  // Disconnection saves and drops the phone's contacts.
  sim_->LoseConnection();
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_CONNECTION_LOST, 10s));
  phone.OnDeviceDisconnected();
  EXPECT_EQ(phone.GetContactCount(), 0);
  EXPECT_FALSE(phone.IsMusicPlaying());
  EXPECT_EQ(phone.GetCallCount(CALL_LIST_MISSED), 0);
}

TEST_F(PhoneSim, Kind300CallsAreFiledOnTheFakeClock) {
  MakeSim(300, 0x204);
  sim_->AddPhone(Phone("00112233AABB", "P"));
  host_.SetParam(L"bt_module", 1);
  CBtPhone phone(host_);
  phone.SetLinkParam(5);
  ASSERT_EQ(phone.Start(), PHONE_START_OK);
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_CONNECTED, 10s));

  // An incoming call reported three times, answered, 65 s long.
  sim_->IncomingCall("5551234", 3);
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_NUMBER, 10s, 3));
  const std::wstring ringing = phone.FormatNow(false);
  for (const auto& e : host_.Events()) {
    if (e.code == PHONE_EVENT_NUMBER) {
      phone.SetIncomingNumber(phone.TakeEventText(e.data));
      host_.clock.Advance(2000);
    }
  }
  EXPECT_EQ(phone.GetState(), 4);
  EXPECT_EQ(phone.GetCurrentCall().time, ringing);  // the first report's time, not a later one's
  EXPECT_EQ(phone.Answer(), 1);
  EXPECT_EQ(phone.GetState(), 2);
  phone.StartPhoneAudio();
  phone.StartPhoneAudio();
  host_.clock.Advance(65000);
  EXPECT_EQ(phone.GetCallDuration(), 65);
  phone.LogCallEnd();
  EXPECT_EQ(phone.GetState(), 1);
  ASSERT_EQ(phone.GetCallCount(CALL_LIST_RECEIVED), 1);
  EXPECT_EQ(*phone.GetCallEntry(0, CALL_LIST_RECEIVED), (CALL_RECORD{L"5551234", ringing, 65}));
  EXPECT_EQ(host_.AppMessages(), (std::vector<std::pair<int, DWORD>>{{12, 125}, {12, 126}}));

  // A missed call.
  sim_->IncomingCall("777", 2);
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_NUMBER, 10s, 5));
  phone.SetIncomingNumber(L"777");
  const std::wstring missedAt = phone.FormatNow(false);
  phone.LogCallEnd();
  EXPECT_EQ(*phone.GetCallEntry(0, CALL_LIST_MISSED), (CALL_RECORD{L"777", missedAt, 1}));

  // A dialled call of 25 digits keeps 20 in the record and sends all 25.
  const std::wstring longNumber = L"1234567890123456789012345";
  const std::wstring dialledAt = phone.FormatNow(false);
  EXPECT_EQ(phone.Dial(longNumber), 1);
  EXPECT_EQ(phone.GetState(), 3);
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_FAR_END_RINGING, 10s));
  EXPECT_EQ(sim_->Received().back().data.size(), 25u);
  phone.LogCallEnd();
  EXPECT_EQ(*phone.GetCallEntry(0, CALL_LIST_DIALLED), (CALL_RECORD{longNumber.substr(0, 20), dialledAt, 0}));

  // Ending in the idle state files nothing and still ends the audio once.
  phone.LogCallEnd();
  EXPECT_EQ(phone.GetCallCount(CALL_LIST_DIALLED), 1);
  EXPECT_EQ(phone.GetCallNumber(), L"<315>");
}

TEST_F(PhoneSim, Kind200StartPairPushAndCallLogFile) {
  MakeSim(200, 0x203);
  CBtPhone phone(host_);
  phone.SetLinkParam(5);
  ASSERT_EQ(phone.Start(), PHONE_START_OK);
  EXPECT_EQ(host_.GetIntParam(L"bt_module", 99), 0);
  EXPECT_EQ(phone.GetState(), 7);  // connectable
  EXPECT_FALSE(phone.SupportsMusic());
  EXPECT_EQ(phone.MusicControl(3), 0);

  // A phone pairs: pairing, then connected under its address until it tells its name.
  sim_->PairPhone(Phone("A0B1C2D3E4F5", "Kim's phone"));
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_CONNECTED, 10s));
  EXPECT_EQ(host_.EventCodes().front(), PHONE_EVENT_PAIRING);
  phone.OnDeviceConnected();
  EXPECT_EQ(phone.GetDeviceName(), L"Kim's phone");
  EXPECT_TRUE(sim_->WaitForFrame(0x28, 10s));  // volume 15

  // A pushed phone book in blocks, each acknowledged.
  phone.ReceiveContactsPush();
  const std::string card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nTEL:111\r\nTEL;CELL:222\r\nEND:VCARD\r\n";
  sim_->PushPhoneBook(card, 20);
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_CONTACT_PUSHED, 10s));
  EXPECT_EQ(sim_->CountReceived(0x56), (card.size() + 19) / 20 - 1);
  ASSERT_EQ(phone.GetContactCount(), 1);
  EXPECT_EQ(phone.GetContact(0)->name, L"Lee Ann");
  EXPECT_EQ(phone.GetContact(0)->numbers, (std::vector<CONTACT_NUMBER>{{CONTACT_TEL, L"111"}, {CONTACT_CELL, L"222"}}));
  EXPECT_TRUE(std::filesystem::exists(host_.ProfileFile(L"contact.dat")));
  // A card without N adds nothing and leaves the text empty for the next push.
  sim_->PushPhoneBook("BEGIN:VCARD\r\nFN:x\r\nTEL:3\r\nEND:VCARD\r\n", 200);
  sim_->PushPhoneBook(card, 200);
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_CONTACT_PUSHED, 10s, 2));
  EXPECT_EQ(phone.GetContactCount(), 1);

  // Firmware 0x203 keeps its own call log in callrec.dat.
  sim_->IncomingCall("4321");
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_NUMBER, 10s));
  phone.SetIncomingNumber(L"4321");
  phone.LogCallEnd();
  ASSERT_TRUE(std::filesystem::exists(host_.ProfileFile(L"callrec.dat")));
  phone.ClearCallList(CALL_LIST_MISSED);
  EXPECT_EQ(phone.LoadCallLog(), 1);
  EXPECT_EQ(phone.GetCallEntry(0, CALL_LIST_MISSED)->number, L"4321");

  // Connection lost, then a second start keeps the port and sends name and PIN again.
  sim_->LoseConnection();
  ASSERT_TRUE(host_.WaitForEvent(PHONE_EVENT_CONNECTION_LOST, 10s));
  sim_->ClearReceived();
  ASSERT_EQ(phone.Start(), PHONE_START_OK);
  EXPECT_EQ(sim_->CountReceived(0x0C), 1u);
  EXPECT_EQ(sim_->CountReceived(0x0B), 1u);
  EXPECT_EQ(sim_->CountReceived(0x01), 1u);  // version only, no probe round
}

TEST_F(PhoneSim, StartResults) {
  MakeSim(300, 0x204);
  host_.SetParam(L"bt_module", 0);  // remembered wrongly
  CBtPhone phone(host_);
  EXPECT_EQ(phone.Start(), PHONE_START_NO_MODULE);
  EXPECT_EQ(phone.GetStartErrorText(PHONE_START_NO_MODULE), L"<342>");
  EXPECT_EQ(phone.GetStartErrorText(PHONE_START_PORT_ERROR), L"Open COM port error");
  EXPECT_EQ(phone.GetStartErrorText(PHONE_START_NO_VERSION), L"");
  EXPECT_EQ(host_.GetIntParam(L"bt_module", 99), 1);  // the next start tries the other kind
  sim_->SetSilent(true);
  EXPECT_EQ(phone.Start(), PHONE_START_NO_MODULE);  // a module that answers nothing is not found
  sim_->SetSilent(false);
  EXPECT_EQ(phone.Start(), PHONE_START_NO_MODULE);  // kind 200 was tried this time
  EXPECT_EQ(phone.Start(), PHONE_START_OK);
  phone.Suspend();
  EXPECT_TRUE(phone.IsSuspended());
  EXPECT_FALSE(phone.GetLink().IsOpen());
  EXPECT_EQ(phone.Resume(), PHONE_START_OK);
  EXPECT_EQ(phone.GetState(), 1) << "idle again once the module is up";
  setenv("VEMO_COM4", (session_.Base() / "missing").c_str(), 1);
  phone.Shutdown();
  EXPECT_EQ(phone.Start(), PHONE_START_PORT_ERROR);
}

}  // namespace
