// Cross-check with another codec (Debian's python3-gammu): the SUBMIT PDUs built here decode there to
// the same number and text, and its SUBMIT PDUs (extension characters, Chinese, a character beyond the
// basic plane, a two-part text) decode here, also with their user data under a DELIVER header.
#include <telephone/sms_pdu.h>

#include <base/strings.h>

#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

constexpr char kGammuScript[] = R"(
import sys, gammu
mode = sys.argv[1]
tmpl = gammu.DecodePDU(bytes.fromhex('001100049194510000FF0161'))
if mode == 'decode':
    for line in sys.stdin.read().split():
        sms = gammu.DecodePDU(bytes.fromhex(line))
        print(sms['Number'].encode('utf-8').hex(), sms['Text'].encode('utf-8').hex())
else:
    cases = [('x{[~]}\u20ac^|\\ @_$', 'Default_No_Compression'), ('\u4f60\u597d\u4e16\u754c', 'Unicode_No_Compression'),
             ('a\U0001F600b', 'Unicode_No_Compression')]
    for text, coding in cases:
        s = dict(tmpl); s['Text'] = text; s['Coding'] = coding; s['Number'] = '+8613800138000'
        print(gammu.EncodePDU(s, Layout='Submit').hex(), text.encode('utf-8').hex(), 1)
    long = 'Long message ' * 16
    parts = gammu.EncodeSMS({'Class': -1, 'Unicode': False, 'Entries': [{'ID': 'ConcatenatedTextLong', 'Buffer': long}]})
    for part in parts:
        for k, v in tmpl.items():
            part.setdefault(k, v)
        part['Number'] = '10086'; part['SMSC'] = {'Location': 0, 'Number': ''}; part['Folder'] = 2
        print(gammu.EncodePDU(part, Layout='Submit').hex(), long.encode('utf-8').hex(), len(parts))
)";

int Octet(const std::wstring& pdu, std::size_t at) {
  return std::stoi(vemo::WideToUtf8(pdu.substr(at, 2)), nullptr, 16);
}

// The same user data under a DELIVER header: the sender is the SUBMIT's destination.
std::wstring AsDeliver(const std::wstring& submit) {
  std::size_t at = 2 + 2 * static_cast<std::size_t>(Octet(submit, 0));
  const int first = Octet(submit, at);
  at += 4;  // first octet, message reference
  const int digits = Octet(submit, at);
  const std::wstring address = submit.substr(at, 4 + static_cast<std::size_t>(digits + digits % 2));
  at += address.size();
  const std::wstring pidDcs = submit.substr(at, 4);
  at += 4;
  const int vpf = (first >> 3) & 3;
  at += vpf == 2 ? 2 : (vpf == 0 ? 0 : 14);
  wchar_t deliverFirst[3];
  std::swprintf(deliverFirst, 3, L"%02X", 0x04 | (first & 0x40));
  return L"00" + std::wstring(deliverFirst) + address + pidDcs + L"26304121035400" + submit.substr(at);  // semi-octets
}

class Gammu : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PythonHasModule("gammu")) GTEST_SKIP() << "python3-gammu is not installed (scripts/setup-deps.sh)";
  }
};

TEST_F(Gammu, OurSubmitPdusDecodeThere) {
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {L"hello", L"123"},
      {L"@_$ {[~]} \u20AC \u00E9\u00DF", L"+8613800138000"},
      {L"\u4F60\u597D\u4E16\u754C", L"10086"},
      {L"a\U0001F600b", L"+4915"},
      {std::wstring(160, L'x'), L"5551234"},
      {std::wstring(70, L'\u4E2D'), L"5551234"},
  };
  std::string input;
  for (const auto& [text, number] : cases) {
    std::wstring pdu;
    ASSERT_GT(CSmsPdu::BuildSubmitPdu(text, number, pdu), 0);
    pdu.pop_back();
    input += vemo::WideToUtf8(pdu) + "\n";
  }
  std::string output;
  ASSERT_TRUE(RunPython(kGammuScript, {"decode"}, input, output));
  std::istringstream lines(output);
  for (const auto& [text, number] : cases) {
    std::string numberHex, textHex;
    ASSERT_TRUE(lines >> numberHex >> textHex);
    EXPECT_EQ(Unhex(numberHex), vemo::WideToUtf8(number));
    // With escapes in a 7-bit text, gammu decodes as many characters as there are septets and goes on past
    // the end after a zero; what it decoded from the septets ends there. Its own PDUs show the same.
    std::string decoded = Unhex(textHex);
    decoded = decoded.substr(0, decoded.find('\0'));
    EXPECT_EQ(decoded, vemo::WideToUtf8(text));
  }
}

TEST_F(Gammu, TheirSubmitPdusDecodeHereAndUnderADeliverHeader) {
  std::string output;
  ASSERT_TRUE(RunPython(kGammuScript, {"encode"}, "", output));
  std::istringstream lines(output);
  std::string pduHex, textHex;
  int parts = 0;
  std::wstring joined, joinedDeliver;
  int cases = 0;
  while (lines >> pduHex >> textHex >> parts) {
    ++cases;
    const std::wstring pdu = vemo::Utf8ToWide(pduHex);
    const std::string expected = Unhex(textHex);
    SMS_RECORD submit, deliver;
    ASSERT_EQ(CSmsPdu::DecodeSubmitPdu(pdu, submit), 1) << pduHex;
    ASSERT_EQ(CSmsPdu::DecodeDeliverPdu(AsDeliver(pdu), deliver), 1) << pduHex;
    EXPECT_EQ(deliver.time, L"20620314123045");
    if (parts == 1) {
      EXPECT_EQ(vemo::WideToUtf8(submit.text), expected) << pduHex;
      EXPECT_EQ(vemo::WideToUtf8(deliver.text), expected) << pduHex;
      EXPECT_EQ(submit.number, L"8613800138000");
      continue;
    }
    joined += submit.text;
    joinedDeliver += deliver.text;
    EXPECT_EQ(deliver.number, L"10086");
    if (vemo::WideToUtf8(joined).size() >= expected.size()) {
      EXPECT_EQ(vemo::WideToUtf8(joined), expected);
      EXPECT_EQ(vemo::WideToUtf8(joinedDeliver), expected);
    }
  }
  EXPECT_EQ(cases, 5);
}

}  // namespace
