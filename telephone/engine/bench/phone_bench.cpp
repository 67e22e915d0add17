// Phone-book download (cut, parse, sorted insertion) of 5,000 contacts beside a straightforward list,
// PDU building and decoding of 160-character texts, and a 50-message list reply.
#include <telephone/bt_module_b.h>
#include <telephone/bt_phone.h>
#include <telephone/contact_list.h>
#include <telephone/sms_pdu.h>
#include <telephone/vcard_entry.h>

#include "../fuzz/fuzz_host.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Packs three bytes into 24 bits and emits them as four 6-bit characters: "Ann" becomes "QW5u". A
// last group of one or two bytes is filled with zero bits and marked with '=', so "A" gives
// "QQ==". Empty input gives an empty string.
std::string Base64(const std::string& in) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < in.size(); i += 3) {
    // The names hold UTF-8 bytes above 0x7F; without the cast they would sign-extend and spoil the
    // other bits of the group.
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < in.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// Escapes each byte, even plain digits, so the text triples in length and the decoder gets the
// most work per name. No soft line breaks are inserted.
std::string QuotedPrintable(const std::string& in) {
  std::string out;
  char hex[4];
  for (unsigned char c : in) {
    std::snprintf(hex, sizeof hex, "=%02X", c);
    out += hex;
  }
  return out;
}

// About 600 KB: plain, quoted-printable UTF-8 and base64 names, one to three numbers each.
const std::string& PhoneBook() {
  // Built once, on the first call, which both benchmarks make before their timed loop. The fixed
  // seed gives them the same book, so their times can be compared.
  static const std::string book = [] {
    std::mt19937 random(7);
    const char* given[] = {"Ann", "Bob", "Carl", "Dora", "Emil", "Fay", "Gus", "Hana", "Ivo", "Jun"};
    const char* family[] = {"\xE5\xBC\xA0", "\xE6\x9D\x8E", "\xE7\x8E\x8B", "\xE5\x88\x98", "\xE9\x99\x88"};
    std::string text;
    for (int i = 0; i < 5000; ++i) {
      // The index at the end makes each name unique. Otherwise contacts with the same name would
      // merge and the book would hold fewer than 5000.
      const std::string latin = std::string(given[random() % 10]) + " " + given[random() % 10] + std::to_string(i);
      const std::string chinese = std::string(family[random() % 5]) + "\xE5\xB0\x8F" + std::to_string(i);
      text += "BEGIN:VCARD\r\nVERSION:2.1\r\n";
      // The three encodings take turns, about 1667 cards each; only the base64 cards use FN, the
      // others N.
      switch (i % 3) {
        case 0: text += "N:" + latin + ";;;\r\n"; break;
        case 1: text += "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + QuotedPrintable(chinese) + ";;;\r\n"; break;
        default: text += "FN;CHARSET=UTF-8;ENCODING=BASE64:" + Base64(chinese + " " + latin) + "\r\n"; break;
      }
      const int tels = 1 + static_cast<int>(random() % 3);
      static const char* kTypes[] = {"TEL;CELL:", "TEL;HOME:", "TEL;WORK:", "TEL:"};
      // The random part always has eight digits, from 10000000 up to 99999998, so each number is
      // 11 digits long.
      for (int t = 0; t < tels; ++t)
        text += std::string(kTypes[random() % 4]) + "138" + std::to_string(10000000 + random() % 89999999) + "\r\n";
      text += "END:VCARD\r\n";
    }
    return text;
  }();
  return book;
}

// The length is stored in one byte, so data must not exceed 255 bytes; the callers here pass at
// most 250.
BT_FRAME Frame(std::uint8_t code, const std::string& data) {
  BT_FRAME f;
  f.code = code;
  f.length = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), f.data.begin());
  return f;
}

void BM_PhoneBookDownload(benchmark::State& state) {
  FuzzHost host;
  CBtPhone phone(host);
  CBtLink& link = phone.GetLink();
  link.SetModuleForTest(std::make_unique<CBtModuleB>(link));
  const std::string& book = PhoneBook();
  std::vector<BT_FRAME> frames;
  // Read high byte first, 0x13 0x88 is 5000, the number of cards in the book.
  frames.push_back(Frame(0x1A, std::string("\x13\x88", 2)));
  // The book is cut every 250 bytes without regard to card ends, so a card, a line or an escape
  // may be split between two frames and has to be joined by the receiver. The frames are made
  // before the loop to keep that work out of the timing.
  for (std::size_t at = 0; at < book.size(); at += 250) frames.push_back(Frame(0x1B, book.substr(at, 250)));
  frames.push_back(Frame(0x1C, ""));
  for (auto _ : state) {
    // Without clearing, later rounds would insert into an already full list and measure something
    // else. The clearing is part of the measured time.
    phone.ClearPhoneContacts();
    phone.SetContactsDownloading(true);
    for (const auto& f : frames) link.GetModule()->OnFrame(f);
    phone.SetContactsDownloading(false);
    benchmark::DoNotOptimize(phone.GetContactCount());
  }
  // Shows the contacts left by the last round, so a download that lost cards is visible beside the
  // timing.
  state.counters["contacts"] = phone.GetContactCount();
  state.counters["bytes"] = static_cast<double>(book.size());
}
BENCHMARK(BM_PhoneBookDownload)->Unit(benchmark::kMillisecond);

// The straightforward way: each number looks for its contact from the front, each new contact walks to
// its place from the front.
void BM_PhoneBookStraightforward(benchmark::State& state) {
  const std::string& book = PhoneBook();
  CContactCollator collator(1);
  for (auto _ : state) {
    std::vector<CONTACT_RECORD> list;
    std::size_t at = 0;
    for (;;) {
      const std::size_t end = book.find("END:VCARD", at);
      if (end == std::string::npos) break;
      CVCardEntry entry;
      // The 11 bytes are "END:VCARD" and its line break; the next search starts right behind them.
      entry.ParseVCard(book.data() + at, end + 11 - at);
      at = end + 11;
      const std::wstring* fn = entry.Find(VCARD_FN);
      const std::wstring* n = entry.Find(VCARD_N);
      // FN wins over N, and a card with neither gets an empty name.
      const std::wstring name = fn ? *fn : (n ? *n : std::wstring());
      for (int type : {VCARD_TEL, VCARD_TEL_CELL, VCARD_TEL_WORK, VCARD_TEL_HOME}) {
        for (const auto& number : entry.FindAll(type)) {
          // A scan from the front for each number makes the whole run quadratic in the number of
          // contacts, which is the cost being compared.
          auto found = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.name == name; });
          if (found != list.end()) {
            found->numbers.push_back({type, number});
            continue;
          }
          // Steps past names that compare equal, so a new contact lands behind them and the list
          // stays sorted. The place is searched anew for each insertion, because inserting into
          // the vector invalidates earlier iterators.
          auto place = list.begin();
          while (place != list.end() && collator.Compare(place->name, name) <= 0) ++place;
          list.insert(place, CONTACT_RECORD{name, {{type, number}}, 0});
        }
      }
    }
    benchmark::DoNotOptimize(list.size());
  }
}
BENCHMARK(BM_PhoneBookStraightforward)->Unit(benchmark::kMillisecond);

const std::wstring kText160 =
    L"The quick brown fox jumps over the lazy dog; meet me at the garage at 5 pm, bring the keys and the "
    L"parking ticket. Call me if you are late! OK? 1234567890 abc";

void BM_BuildSubmitPdu(benchmark::State& state) {
  std::wstring text = kText160.substr(0, 160);
  // The literal is two characters short of 160, so this pads it with x to the most that one
  // message holds in 7-bit coding: 160 * 7 bits = 140 octets.
  text.resize(160, L'x');
  std::wstring pdu;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CSmsPdu::BuildSubmitPdu(text, L"+8613800138000", pdu));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildSubmitPdu);

void BM_DecodeDeliverPdu(benchmark::State& state) {
  std::wstring text = kText160.substr(0, 160);
  text.resize(160, L'x');
  std::wstring submit;
  CSmsPdu::BuildSubmitPdu(text, L"+8613800138000", submit);
  std::wstring userData;
  const int septets = CSmsPdu::Pack7Bit(text, userData);
  // The header is fixed; only the length and the packed text vary. The length counts septets, not
  // octets, and must come from the same Pack7Bit call as the text.
  const std::wstring pdu =
      L"07919761989901F0040D91683108108300F0"
      L"0000"
      L"62103141233000" +
      CSmsPdu::HexLength(septets) + userData;
  SMS_RECORD record;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CSmsPdu::DecodeDeliverPdu(pdu, record));
  }
  // Compared once after the loop, so the check costs no measured time; it covers the result of the
  // last round.
  if (record.text != text) state.SkipWithError("decoded text differs");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeDeliverPdu);

void BM_ParseCmgl50(benchmark::State& state) {
  std::wstring reply;
  for (int i = 1; i <= 50; ++i) {
    // Texts grow from 42 to 140 characters, so the reply mixes short and long messages.
    std::wstring text = kText160.substr(0, 40 + i * 2);
    std::wstring userData;
    const int septets = CSmsPdu::Pack7Bit(text, userData);
    reply += L"\r\n+CMGL: " + std::to_wstring(i) + L",1,,100\r\n" +
             L"0791683108200005F0040D91683108108300F0000062103141233000" + CSmsPdu::HexLength(septets) + userData;
  }
  reply += L"\r\n\r\nOK\r\n";
  for (auto _ : state) {
    auto entries = ParseCmglReply(reply);
    // The check sits inside the loop but is tiny beside the parsing; a wrong count fails the
    // benchmark instead of reporting a time for partial work.
    if (entries.size() != 50) state.SkipWithError("not 50 messages");
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(BM_ParseCmgl50)->Unit(benchmark::kMicrosecond);

}  // namespace
