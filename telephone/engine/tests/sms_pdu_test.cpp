// The SMS PDU codec: building SUBMIT PDUs, decoding DELIVER and SUBMIT PDUs, and the AT list replies.
#include <telephone/sms_pdu.h>

#include <btsim/bt_simulator.h>

#include <gtest/gtest.h>

namespace {

// Drops the trailing Ctrl-Z so that expected strings hold hex digits only. A refused message shows
// in length as -1, so tests of limits pass the pointer; it may be null when only the PDU matters.
std::wstring Build(std::wstring_view text, std::wstring_view number, int* length = nullptr) {
  std::wstring pdu;
  const int n = CSmsPdu::BuildSubmitPdu(text, number, pdu);
  if (length) *length = n;
  if (!pdu.empty() && pdu.back() == 0x1A) pdu.pop_back();
  return pdu;
}

// Read in octets: SMSC length 00, first octet 11, reference 00, 03 digits of type 81, number 21F3,
// protocol 00, coding 00, validity FF, 05 septets. Packing fills each octet from the low bits: 'h'
// 0x68 plus the lowest bit of 'e' 0x65 on top gives E8, and 5 * 7 = 35 bits need 5 octets.
TEST(SubmitPdu, HelloTo123) {
  int length = 0;
  EXPECT_EQ(Build(L"hello", L"123", &length),
            L"0011000381"
            L"21F3"
            L"0000FF05"
            L"E8329BFD06");
  // 4 octets up to the number type, 2 of number, 4 up to the text length and 5 of text make 15.
  EXPECT_EQ(length, 15);  // octets after the SMSC octet
}

TEST(SubmitPdu, EndsWithCtrlZNotCounted) {
  std::wstring pdu;
  const int length = CSmsPdu::BuildSubmitPdu(L"hi", L"5", pdu);
  ASSERT_FALSE(pdu.empty());
  EXPECT_EQ(pdu.back(), 0x1A);
  // Takes off one character for Ctrl-Z and two digits for the SMSC octet, then counts two digits
  // an octet. For "hi" to "5" that is (25 - 1 - 2) / 2 = 11.
  EXPECT_EQ(length, static_cast<int>((pdu.size() - 1 - 2) / 2));
}

TEST(SubmitPdu, LengthLimits) {
  std::wstring seven(160, L'x');
  // FF is the validity period and A0 the text length: 160 septets, which pack into 140 octets.
  EXPECT_NE(Build(seven, L"1").find(L"FFA0"), std::wstring::npos);
  int length = 0;
  Build(seven + L"x", L"1", &length);
  EXPECT_EQ(length, -1);
  // Extension characters take two septets.
  Build(std::wstring(80, L'{'), L"1", &length);
  // 80 braces come to exactly 160 septets, so the "a" added next makes 161 and is refused.
  EXPECT_GT(length, 0);
  Build(std::wstring(80, L'{') + L"a", L"1", &length);
  EXPECT_EQ(length, -1);
  // In UCS2 the same 140 octets hold 70 units of two octets.
  Build(std::wstring(70, L'\u4E2D'), L"1", &length);
  EXPECT_GT(length, 0);
  Build(std::wstring(71, L'\u4E2D'), L"1", &length);
  EXPECT_EQ(length, -1);
  // A character beyond the basic plane takes two UTF-16 units.
  Build(std::wstring(69, L'\u4E2D') + L"\U0001F600", L"1", &length);
  // 69 + 2 = 71 units, one too many although the text has only 70 characters.
  EXPECT_EQ(length, -1);
}

TEST(SubmitPdu, GsmAlphabetNotAsciiCodes) {
  // '@' is septet 0, '_' 0x11, '$' 0x02; '{' goes as escape 1B then 28; '€' as 1B 65.
  std::wstring hex;
  // The return value counts septets, not characters or octets, so the escaped brace below returns
  // 2.
  EXPECT_EQ(CSmsPdu::Pack7Bit(L"@", hex), 1);
  EXPECT_EQ(hex, L"00");
  CSmsPdu::Pack7Bit(L"_", hex);
  EXPECT_EQ(hex, L"11");
  CSmsPdu::Pack7Bit(L"$", hex);
  EXPECT_EQ(hex, L"02");
  EXPECT_EQ(CSmsPdu::Pack7Bit(L"{", hex), 2);
  // Septets 1B and 28 packed: the lowest bit of 28 is 0 and leaves 1B as it is, and the rest, 28
  // >> 1, is 14.
  EXPECT_EQ(hex, L"1B14");
  std::wstring back;
  // The count passed is in septets: the one brace needs 2, because the escape counts too.
  CSmsPdu::Unpack7Bit(hex, back, 2);
  EXPECT_EQ(back, L"{");
  const std::wstring all = L"@_$\u00A3\u00E9\u20AC[]~|^\\ \u0394\u00DFabc";
  CSmsPdu::Pack7Bit(all, hex);
  // Of the 18 characters 7 are escaped, so Gsm7Length gives 25; passing the character count would
  // cut off the end of the text.
  CSmsPdu::Unpack7Bit(hex, back, static_cast<int>(CSmsPdu::Gsm7Length(all)));
  EXPECT_EQ(back, all);
}

TEST(SubmitPdu, TextOutsideTheAlphabetGoesInUcs2) {
  // One character outside the alphabet moves the whole text to coding 08, the plain "a" included
  // (0061). The length then counts octets: 04 for two characters.
  EXPECT_EQ(Build(L"\u00E7a", L"1"),
            L"0011000181F1"
            L"0008FF04"
            L"00E70061");  // ç is not in the alphabet
  // The surrogate pair is written as two units, high one first, so this single character also has
  // length 04.
  EXPECT_EQ(Build(L"\U0001F600", L"1"),
            L"0011000181F1"
            L"0008FF04"
            L"D83DDE00");
}

TEST(SubmitPdu, InternationalNumberUsesType91WithoutThePlus) {
  // The plus only selects type 91 and is not counted: 04 digits. An even number of digits needs no
  // F filler, so 4915 becomes 9451 by swapping each pair.
  EXPECT_EQ(Build(L"a", L"+4915", nullptr),
            L"0011000491"
            L"9451"
            L"0000FF01"
            L"61");
}

TEST(SubmitPdu, NumbersThatCannotBeDialledAreRefused) {
  int length = 0;
  // In turn: no digits, a plus alone, a letter inside, 21 digits, and a blank inside.
  for (const wchar_t* bad : {L"", L"+", L"12a4", L"123456789012345678901", L"1 2"}) {
    Build(L"x", bad, &length);
    EXPECT_EQ(length, -1) << bad;
  }
}

TEST(Codec, Helpers) {
  EXPECT_EQ(CSmsPdu::HexLength(3), L"03");
  EXPECT_EQ(CSmsPdu::HexLength(0xA0), L"A0");
  EXPECT_EQ(CSmsPdu::HexLength(0), L"00");
  // Above one octet the low octet comes first: 0x1A0 is written A0, then 01.
  EXPECT_EQ(CSmsPdu::HexLength(0x1A0), L"A001");
  std::wstring out;
  // Returns the digits written, filler included: 1 and 2 swap to 21, and the odd 3 is paired with
  // F to give F3, so 4. Decoding drops the F again.
  EXPECT_EQ(CSmsPdu::NumberToSemiOctets(L"123", out), 4);
  EXPECT_EQ(out, L"21F3");
  CSmsPdu::SemiOctetsToNumber(L"21F3", out);
  EXPECT_EQ(out, L"123");
  CSmsPdu::HexToUcs2(L"4F60597D", out);
  EXPECT_EQ(out, L"\u4F60\u597D");
}

TEST(DeliverPdu, PublishedExample) {
  SMS_RECORD r;
  ASSERT_EQ(CSmsPdu::DecodeDeliverPdu(L"07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37", r),
            1);
  EXPECT_EQ(r.number, L"27838890001");
  // Each pair of the time stamp is swapped: 99 30 92 51 61 95 reads 99-03-29 15:16:59. The year
  // gets "20" in front, hence 2099, and the last octet, 80, does not appear in the result.
  EXPECT_EQ(r.time, L"20990329151659");
  EXPECT_EQ(r.text, L"hellohello");
}

TEST(DeliverPdu, OtherCodingSchemesShowTheMultimediaText) {
  SMS_RECORD r;
  // Coding 04 yields a fixed notice in place of the text; the three user data octets 414243 are
  // not shown. The return value is still 1, so the message is kept with its sender and time.
  ASSERT_EQ(CSmsPdu::DecodeDeliverPdu(L"0004038121F300049930925161958003414243", r), 1);
  EXPECT_EQ(r.text, L"*\u8BE5\u77ED\u6D88\u606F\u65E0\u6CD5\u663E\u793A\uFF0C\u53EF\u80FD\u662F\u5F69\u4FE1*");
  // A class-0 7-bit message (general group with a class) is text, not multimedia.
  ASSERT_EQ(CSmsPdu::DecodeDeliverPdu(L"0004038121F30010993092516195800AE8329BFD4697D9EC37", r), 1);
  EXPECT_EQ(r.text, L"hellohello");
}

TEST(DeliverPdu, HeaderIsSkippedWithItsFillBits) {
  // Part 1 of a concatenated message: UDH 05 00 03 2A 02 01, then "hi" after one fill bit.
  // User data: 050003 2A0201 then septets of "hi" shifted by 1 bit.
  SMS_RECORD r;
  // Build by hand: header 6 octets = 48 bits, fill 1 bit -> text starts at bit 49 = septet 7.
  // Septets: 7 header septets (48 bits + 1 fill) + 2 text = UDL 9.
  // "h" = 0x68, "i" = 0x69: bits 49..55 and 56..62 -> octet 6 = (0x68 << 1) & 0xFF = 0xD0, octet 7 = 0x69.
  ASSERT_EQ(CSmsPdu::DecodeDeliverPdu(L"0044038121F3000099309251619580"
                                      L"09"
                                      L"0500032A0201"
                                      L"D069",
                                      r),
            1);
  // Starting at bit 48, without the fill bit, would read 0xD0 & 0x7F = 0x50 and show 'P' first.
  EXPECT_EQ(r.text, L"hi");
}

TEST(DeliverPdu, DecodingStopsAtTheDeclaredLengths) {
  SMS_RECORD r;
  // The user data length says 2 septets; the PDU carries more.
  ASSERT_EQ(CSmsPdu::DecodeDeliverPdu(L"0004038121F30000993092516195800AE8329BFD4697D9EC37", r), 1);
  // Differs from the PDU above only in the length, 02 for 0A, so the octets after the second
  // septet must be ignored.
  ASSERT_EQ(CSmsPdu::DecodeDeliverPdu(L"0004038121F300009930925161958002E8329BFD4697D9EC37", r), 1);
  EXPECT_EQ(r.text, L"he");
  // Cut short: no read beyond the end, no crash, no result.
  for (std::size_t cut = 0; cut < 40; ++cut) {
    // Cuts of 0 to 39 digits fall in every field up to the first time stamp octet, odd cuts also
    // in the middle of an octet.
    const std::wstring pdu = std::wstring(L"07917283010010F5040BC87238880900F10000993092516195800A").substr(0, cut);
    CSmsPdu::DecodeDeliverPdu(pdu, r);
  }
  EXPECT_EQ(CSmsPdu::DecodeDeliverPdu(L"0004", r), 0);
  // A sender length above 17 hex is refused.
  EXPECT_EQ(CSmsPdu::DecodeDeliverPdu(L"000419812222222222222222222222220000993092516195800141", r), 0);
  // UCS2 of 200 characters declared as 255 octets gives the 127 characters declared.
  std::wstring ucs(800, L'0');
  // Sets the last digit of each group of four, which makes 200 units of 0001.
  for (std::size_t i = 0; i < ucs.size(); i += 4) ucs[i + 3] = L'1';
  ASSERT_EQ(CSmsPdu::DecodeDeliverPdu(L"0004038121F3000899309251619580FF" + ucs, r), 1);
  // FF is 255 octets; 255 / 2 = 127 whole characters, and the odd octet is dropped.
  EXPECT_EQ(r.text.size(), 127u);
}

TEST(SubmitPdu, RoundTripThroughTheStoredForm) {
  for (const std::wstring& text : {std::wstring(L"Meet @ 5_pm, $3 {ok}"), std::wstring(L"\u4F60\u597D\U0001F600"),
                                   std::wstring(160, L'z'), std::wstring(70, L'\u0416')}) {
    std::wstring pdu;
    ASSERT_GT(CSmsPdu::BuildSubmitPdu(text, L"+8613800138000", pdu), 0);
    // The decoder is given hex digits only, so the Ctrl-Z that ends the PDU for the modem comes
    // off first.
    pdu.pop_back();
    SMS_RECORD r;
    ASSERT_EQ(CSmsPdu::DecodeSubmitPdu(pdu, r), 1);
    // The plus is not restored from type 91.
    EXPECT_EQ(r.number, L"8613800138000");
    // The expected text is cut to kSmsTextChars, the room a record has; substr leaves a shorter
    // text whole.
    EXPECT_EQ(r.text, text.substr(0, kSmsTextChars));
  }
}

TEST(SubmitPdu, DecodesWithoutValidityPeriodAndWithHeader) {
  SMS_RECORD r;
  // First octet 01: no validity period.
  ASSERT_EQ(CSmsPdu::DecodeSubmitPdu(L"0001000381"
                                     L"21F3"
                                     L"0000"
                                     L"05E8329BFD06",
                                     r),
            1);
  EXPECT_EQ(r.text, L"hello");
  // First octet 41 with a header, 7-bit with one fill bit.
  ASSERT_EQ(CSmsPdu::DecodeSubmitPdu(L"0041000381"
                                     L"21F3"
                                     L"0000"
                                     L"09"
                                     L"0500032A0201"
                                     L"D069",
                                     r),
            1);
  EXPECT_EQ(r.text, L"hi");
}

TEST(SimulatorEncoder, DeliverPdusOfTheSimulatorDecode) {
  struct Case {
    std::string number;
    std::u32string text;
    std::wstring wantNumber, wantText;
  };
  const Case cases[] = {
      {"+4917012345", U"Gr\u00FC\u00DFe {x} \u20AC5", L"4917012345", L"Gr\u00FC\u00DFe {x} \u20AC5"},
      {"10086", U"\u60A8\u597D\U0001F697", L"10086", L"\u60A8\u597D\U0001F697"},
      {"123", U"@_$", L"123", L"@_$"},
  };
  for (const auto& c : cases) {
    // The time goes in as plain digits and the encoder swaps the pairs; the final 00 is not part
    // of the decoded time.
    const std::string pdu = vemo::btsim::EncodeDeliverPdu(c.number, c.text, "62031412304500");
    SMS_RECORD r;
    // The PDU is ASCII hex, so widening it character by character is exact.
    ASSERT_EQ(CSmsPdu::DecodeDeliverPdu(std::wstring(pdu.begin(), pdu.end()), r), 1);
    EXPECT_EQ(r.number, c.wantNumber);
    EXPECT_EQ(r.text, c.wantText);
    EXPECT_EQ(r.time, L"20620314123045");
  }
}

TEST(Replies, CmglListIsCutIntoMessages) {
  const std::string a = vemo::btsim::EncodeDeliverPdu("123", U"first", "26031409300000");
  const std::string b = vemo::btsim::EncodeDeliverPdu("456", U"second", "26031510310000");
  std::wstring submit;
  CSmsPdu::BuildSubmitPdu(L"draft", L"789", submit);
  submit.pop_back();
  const std::wstring reply = L"\r\n+CMGL: 3,0,,20\r\n" + std::wstring(a.begin(), a.end()) + L"\r\n+CMGL: 7,1,,21\r\n" +
                             std::wstring(b.begin(), b.end()) + L"\r\n+CMGL: 9,2,,18\r\n" + submit +
                             L"\r\n+CMGL: 10,3,,18\r\n" + submit +
                             L"\r\n+CMGL: 11,4,,1\r\nzz\r\n+CMGL: bad\r\n\r\nOK\r\n";
  // Six headers give four entries: the one with status 4 and body "zz" and the one reading "bad"
  // are left out without ending the list.
  const auto entries = ParseCmglReply(reply);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].list, SMS_LIST_RECEIVED);
  EXPECT_EQ(entries[0].record.index, 3);
  EXPECT_EQ(entries[0].record.status, 0);
  // The list reply gives the time in display form without seconds, unlike the 14 digits of
  // DecodeDeliverPdu.
  EXPECT_EQ(entries[0].record.time, L"2026-03-14 09:30");
  EXPECT_EQ(entries[0].record.text, L"first");
  EXPECT_EQ(entries[1].record.status, 1);
  EXPECT_EQ(entries[1].record.number, L"456");
  EXPECT_EQ(entries[2].list, SMS_LIST_UNSENT);
  EXPECT_EQ(entries[2].record.text, L"draft");
  // Status picks the list: 2 is unsent and 3 is sent, both read as SUBMIT PDUs, while 0 above is
  // received and read as DELIVER.
  EXPECT_EQ(entries[3].list, SMS_LIST_SENT);
}

TEST(Replies, CpmsCounts) {
  int used = 0, total = 0;
  // The counts are taken from the first of the three storage groups, used before total.
  ASSERT_TRUE(ParseCpmsReply(L"\r\n+CPMS: \"SM\",12,30,\"SM\",12,30,\"SM\",12,30\r\n\r\nOK\r\n", used, total));
  EXPECT_EQ(used, 12);
  EXPECT_EQ(total, 30);
  // Well-formed counts for "ME" are refused, and so is an "SM" reply that ends before its numbers.
  EXPECT_FALSE(ParseCpmsReply(L"\r\n+CPMS: \"ME\",1,2\r\n", used, total));
  EXPECT_FALSE(ParseCpmsReply(L"+CPMS: \"SM\",", used, total));
}

}  // namespace
