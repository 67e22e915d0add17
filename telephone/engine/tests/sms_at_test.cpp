// Messages over the AT channel with the simulated phone modem: storing, sending both ways, listing,
// deleting and updating, the memory status, faults, and a channel without a port.
#include <telephone/at_channel.h>
#include <telephone/bt_phone.h>

#include "support/sim_fixture.h"

#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

class SmsSim : public SimTest {
 protected:
  void SetUp() override {
    MakeSim(300, 0x204);
    phone_ = std::make_unique<CBtPhone>(host_);
    ASSERT_TRUE(phone_->GetAtChannel().Open(L"COM6:"));
    host_.sleepDivisor = 1;  // idle time-outs are measured in real time here
  }
  // As a member of the derived fixture it is destroyed before the base's host_, to which it was
  // given a reference or copy at construction.
  std::unique_ptr<CBtPhone> phone_;
};

TEST_F(SmsSim, OpeningSelectsPduModeAndNewMessageReports) {
  const auto lines = sim_->AtLines();
  // At least two, not exactly two: only the order of the first pair is fixed. PDU mode comes first
  // because messages are then exchanged as hexadecimal PDUs.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "AT+CMGF=0");
  EXPECT_EQ(lines[1], "AT+CNMI=2,1");
}

TEST_F(SmsSim, StoreSendAndSendFromMemory) {
  EXPECT_EQ(phone_->StoreSms(L"draft", L"123"), 1);
  ASSERT_EQ(phone_->GetSmsCount(SMS_LIST_UNSENT), 1);
  EXPECT_EQ(phone_->GetSms(0, SMS_LIST_UNSENT)->status, 2);
  EXPECT_EQ(phone_->GetSms(0, SMS_LIST_UNSENT)->time, L"2026-03-14 09:30:00");
  const auto lines = sim_->AtLines();
  // The length leaves out the leading 00, the empty service-centre field: the PDU has 16 octets,
  // so 15 is announced. In the PDU, 03 counts the digits of the number, 21F3 is 123 with its
  // digits swapped in pairs and padded with F, and 05 counts the characters of "draft", packed
  // from 35 bits into five octets.
  EXPECT_EQ(lines[2], "AT+CMGW=15");
  EXPECT_EQ(lines[3],
            "0011000381"
            "21F3"
            "0000FF05"
            "6479D84C07");

  // Sending through memory stores the message first and then sends it from its slot. The draft
  // holds slot 1, so the sent entry carries index 2.
  EXPECT_EQ(phone_->SendSms(L"via memory", L"+4912", true), 1);
  EXPECT_EQ(phone_->GetSmsCount(SMS_LIST_SENT), 1);
  EXPECT_EQ(phone_->GetSms(0, SMS_LIST_SENT)->index, 2);
  EXPECT_EQ(phone_->GetSmsCount(SMS_LIST_UNSENT), 2);  // the stored copy stays

  EXPECT_EQ(phone_->SendSms(L"\u4F60\u597D", L"10086", false), 1);
  // Both ways of sending count: the one from memory, then this direct one, which is therefore at
  // the back. Decoding it again shows that the Chinese text survived the encoding.
  ASSERT_EQ(sim_->SentPdus().size(), 2u);
  SMS_RECORD sent;
  const std::string pdu = sim_->SentPdus().back();
  ASSERT_EQ(CSmsPdu::DecodeSubmitPdu(std::wstring(pdu.begin(), pdu.end()), sent), 1);
  EXPECT_EQ(sent.text, L"\u4F60\u597D");
  EXPECT_EQ(sent.number, L"10086");
  // sentsms.dat holds the directly sent message only, with the time it was sent at: the fake clock
  // moves on with every pause of the exchanges, so it may have passed a second by now.
  std::wstring sentAt;
  for (int i = 0; i < phone_->GetSmsCount(SMS_LIST_SENT); ++i)
    if (phone_->GetSms(i, SMS_LIST_SENT)->text == L"\u4F60\u597D") sentAt = phone_->GetSms(i, SMS_LIST_SENT)->time;
  ASSERT_EQ(sentAt.substr(0, 17), L"2026-03-14 09:30:");
  std::ifstream in(host_.ProfileFile(L"sentsms.dat"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // One record of number, text and time, each string with its mark and its length in UTF-16 units:
  // 5, 2 and 0x13, which is 19. The lengths passed to std::string keep the embedded zeros. The
  // literals are split because a digit right after \x05 or \0 would be read as part of the escape.
  EXPECT_EQ(
      bytes, std::string("\x01\0\0\0", 4) +
                 std::string("\xFF\xFE\xFF\x05"
                             "1\0"
                             "0\0"
                             "0\0"
                             "8\0"
                             "6\0",
                             14) +
                 std::string("\xFF\xFE\xFF\x02\x60\x4F\x7D\x59", 8) + std::string("\xFF\xFE\xFF\x13", 4) + [&] {
                   std::string t;
                   for (wchar_t c : sentAt) t += std::string(1, static_cast<char>(c)) + '\0';
                   return t;
                 }());
}

TEST_F(SmsSim, FullMemorySendsNothingFromMemory) {
  sim_->SetSimCapacity(0);
  EXPECT_EQ(phone_->StoreSms(L"x", L"1"), -1);
  // Sending from memory needs the slot that storing returns. With the store refused there is no
  // slot, so the send must stop before any AT+CMSS goes out.
  EXPECT_EQ(phone_->SendSms(L"x", L"1", true), 0);
  EXPECT_TRUE(sim_->SentPdus().empty());
  for (const auto& line : sim_->AtLines()) EXPECT_EQ(line.rfind("AT+CMSS", 0), std::string::npos) << line;
  EXPECT_EQ(phone_->GetSmsCount(SMS_LIST_SENT), 0);
  phone_->ReadMemoryStatus();
  EXPECT_TRUE(phone_->IsSimFull());
}

// A 20-slot SIM filled by arriving messages refuses the 21st, so the phone reports its memory full.
TEST_F(SmsSim, ASimFilledByArrivingMessagesReportsItsMemoryFull) {
  for (int i = 0; i < 19; ++i) ASSERT_GT(sim_->DeliverMessage("5550001", U"hello", "26031308000000", false), 0);
  phone_->ReadMemoryStatus();
  EXPECT_FALSE(phone_->IsSimFull()) << "19 of 20";
  EXPECT_GT(sim_->DeliverMessage("5550002", U"twentieth", "26031309000000", false), 0);
  EXPECT_EQ(sim_->DeliverMessage("5550003", U"one too many", "26031310000000", false), -1);
  EXPECT_EQ(sim_->Messages().size(), 20u);
  phone_->ReadMemoryStatus();
  EXPECT_TRUE(phone_->IsSimFull());
  EXPECT_EQ(phone_->GetSimTotal(), 20);
  EXPECT_EQ(phone_->StoreSms(L"draft", L"123"), -1) << "nor does it take a draft";
  // DeleteSms takes a position in the list held here, so the messages must be read from the SIM
  // before one can be deleted.
  phone_->ReadSmsList(0);
  EXPECT_EQ(phone_->GetSmsCount(SMS_LIST_RECEIVED), 20);
  EXPECT_EQ(phone_->DeleteSms(0, SMS_LIST_RECEIVED), 1);
  // The memory status is not read again in this test, so the delete itself has to bring the full
  // state up to date.
  EXPECT_FALSE(phone_->IsSimFull()) << "deleting makes room";
}

TEST_F(SmsSim, ListsReadAndUnreadMessagesNewestFirst) {
  sim_->DeliverMessage("5550001", U"older", "26031308000000", false);
  // The braces lie in the extension table of the GSM alphabet, where each takes an escape and a
  // second code, so the text is longer in septets than in characters.
  sim_->DeliverMessage("+4917", U"newer {ok}", "26031309000000", false);
  phone_->ReadSmsList(0);
  ASSERT_EQ(phone_->GetSmsCount(SMS_LIST_RECEIVED), 2);
  EXPECT_EQ(phone_->GetSms(0, SMS_LIST_RECEIVED)->text, L"newer {ok}");
  EXPECT_EQ(phone_->GetSms(0, SMS_LIST_RECEIVED)->time, L"2026-03-13 09:00");
  EXPECT_EQ(phone_->GetUnreadCount(), 2);
  EXPECT_TRUE(phone_->IsReceivedListRead());
  EXPECT_EQ(phone_->GetSimTotal(), 20);
  // Read messages now; the same indexes are not added twice.
  phone_->ReadSmsList(1);
  // Entries are recognised by their index on the SIM, so reading again leaves two entries and not
  // four.
  phone_->ReadSmsList(0);
  EXPECT_EQ(phone_->GetSmsCount(SMS_LIST_RECEIVED), 2);
  // Deleting one removes it from the phone too.
  EXPECT_EQ(phone_->DeleteSms(0, SMS_LIST_RECEIVED), 1);
  EXPECT_EQ(sim_->Messages().size(), 1u);
  EXPECT_EQ(phone_->DeleteSms(5, SMS_LIST_RECEIVED), 0);
  // Position -1 stands for the whole list, while 5, past the end, deletes nothing and returns 0.
  EXPECT_EQ(phone_->DeleteSms(-1, SMS_LIST_RECEIVED), 1);
  EXPECT_TRUE(sim_->Messages().empty());
  EXPECT_EQ(phone_->GetSmsCount(SMS_LIST_RECEIVED), 0);
}

TEST_F(SmsSim, UpdateStoresTheNewTextBeforeDeletingTheOld) {
  ASSERT_EQ(phone_->StoreSms(L"first", L"123"), 1);
  EXPECT_EQ(phone_->UpdateStoredSms(0, L"second"), 1);
  EXPECT_EQ(phone_->GetSms(0, SMS_LIST_UNSENT)->text, L"second");
  // Index 2 shows the order of the steps: the old text still held slot 1 when the new one was
  // stored. Deleting first would have freed slot 1, and a failed store would then lose the
  // message.
  EXPECT_EQ(phone_->GetSms(0, SMS_LIST_UNSENT)->index, 2);
  ASSERT_EQ(sim_->Messages().size(), 1u);
  EXPECT_EQ(sim_->Messages()[0].index, 2);
  // A store that fails keeps the old message on the phone and in the list.
  sim_->SetSimCapacity(1);
  // The only slot is still held by "second", so storing "third" ahead of the delete finds no room.
  EXPECT_EQ(phone_->UpdateStoredSms(0, L"third"), 0);
  EXPECT_EQ(phone_->GetSms(0, SMS_LIST_UNSENT)->text, L"second");
  EXPECT_EQ(sim_->Messages().size(), 1u);
}

TEST_F(SmsSim, RepliesSplitInsideTheTokenAreStillFound) {
  sim_->SetAtSplitReplies(true);
  // The expected token can arrive in pieces, so it must be looked for in all the text received so
  // far and not in each piece alone.
  EXPECT_EQ(phone_->StoreSms(L"split", L"1"), 1);
}

TEST_F(SmsSim, ErrorFailsAtOnceAndSilenceAfterTheIdleTime) {
  sim_->SetAtError("AT+CMGS");
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(phone_->SendSms(L"x", L"1", false), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  sim_->SetAtError("");
  sim_->SetAtSilent(true);
  CATChannel& at = phone_->GetAtChannel();
  started = std::chrono::steady_clock::now();
  // With no answer at all the 300 ms idle time runs out once and the call gives 0. The lower bound
  // leaves some room for timing, the upper one for a busy machine.
  EXPECT_EQ(at.TransactOk(L"AT+CPMS?\r\n", "\r\nOK\r\n", 300), 0);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 1500ms);
  EXPECT_EQ(phone_->GetSmsCount(SMS_LIST_SENT), 0);
}

TEST_F(SmsSim, NewMessageLinesPostEventTwo) {
  sim_->DeliverMessage("1", U"hi", "26031409000000");
  // Gives the line real time to reach the port before the poll looks for it.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(phone_->GetAtChannel().PollUnsolicited(), 1);
  EXPECT_EQ(host_.EventCodes(), (std::vector<int>{PHONE_EVENT_NEW_SMS}));
  // One that arrives inside a reply is reported too.
  sim_->SetAtSilent(true);
  // ReadMemoryStatus blocks until its reply is complete, so the reply has to come from another
  // thread. The simulator is silent and the pieces are sent by hand, which puts the new-message
  // line in the middle of the +CPMS line.
  std::thread late([&] {
    std::this_thread::sleep_for(50ms);
    sim_->SendAtRaw("\r\n+CPMS: \"SM\",3,");
    sim_->SendAtRaw("\r\n+CMTI: \"SM\",9\r\n");
    sim_->SendAtRaw("20,\"SM\",3,20\r\n\r\nOK\r\n");
  });
  phone_->ReadMemoryStatus();
  late.join();
  EXPECT_EQ(host_.EventCodes(), (std::vector<int>{PHONE_EVENT_NEW_SMS, PHONE_EVENT_NEW_SMS}));
}

// The channel is never opened, and nothing may wait for a time-out: the 100 ms cover all the calls
// together. A failed read must also not mark the received list as read.
TEST(SmsWithoutPort, EveryOperationFailsAtOnce) {
  vemo::test::ScopedSession session;
  FakePhoneHost host(session.Root() / "profile");
  CBtPhone phone(host);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(phone.SendSms(L"x", L"1", false), 0);
  EXPECT_EQ(phone.SendSms(L"x", L"1", true), 0);
  EXPECT_EQ(phone.StoreSms(L"x", L"1"), -1);
  phone.ReadSmsList(0);
  phone.ReadMemoryStatus();
  EXPECT_EQ(phone.GetAtChannel().PollUnsolicited(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 100ms);
  for (int list = 0; list < 3; ++list) EXPECT_EQ(phone.GetSmsCount(list), 0);
  EXPECT_FALSE(phone.IsReceivedListRead());
}

}  // namespace
