// SMS PDUs in hexadecimal text: the SMS-SUBMIT of an outgoing message and the decoding of the
// DELIVER and SUBMIT PDUs that the phone lists.
//
// Texts go in the GSM 7-bit default alphabet (with its extension table, whose characters take two
// septets) when every character is in it, else in UCS2 as UTF-16 units (a character beyond the basic
// plane takes two). A leading '+' in a number gives the international address type 91 and is not
// written among the digits. Decoding reads only within the PDU and the lengths it declares, and skips a
// user data header with its fill bits (the parts of a long message are shown one by one).
#pragma once

#include <telephone/phone_types.h>

#include <string>
#include <string_view>
#include <vector>

class CSmsPdu {
 public:
  static constexpr std::size_t kMaxSeptets = 160;
  static constexpr std::size_t kMaxUcs2Units = 70;

  virtual ~CSmsPdu() = default;

  // The TPDU length in octets (without the SMSC octet), or -1 when the text is too long or the number
  // is not a dialling number. `pdu` gets the hexadecimal text followed by Ctrl-Z.
  static int BuildSubmitPdu(std::wstring_view text, std::wstring_view number, std::wstring& pdu);
  static int DecodeDeliverPdu(std::wstring_view pdu, SMS_RECORD& record);
  static int DecodeSubmitPdu(std::wstring_view pdu, SMS_RECORD& record);

  // 7-bit GSM: characters to packed octets in hexadecimal; the result is the number of septets. Characters
  // outside the alphabet become '?'.
  static int Pack7Bit(std::wstring_view text, std::wstring& hex);
  // Unpacks `septets` septets (all the octets give when negative), skipping `skipBits` fill bits first.
  static int Unpack7Bit(std::wstring_view hex, std::wstring& text, int septets = -1, int skipBits = 0);
  static int Ucs2ToHex(std::wstring_view text, std::wstring& hex);
  static int HexToUcs2(std::wstring_view hex, std::wstring& text);
  static int NumberToSemiOctets(std::wstring_view number, std::wstring& hex);
  static int SemiOctetsToNumber(std::wstring_view hex, std::wstring& number);
  static std::wstring HexLength(unsigned value);
  // 1 when every character is in the GSM default alphabet or its extension table.
  static int IsGsm7(std::wstring_view text);
  // Septets the text takes in the GSM alphabet (extension characters count two).
  static std::size_t Gsm7Length(std::wstring_view text);
};

// Replies of the AT channel.
struct CMGL_ENTRY {
  int list = SMS_LIST_RECEIVED;
  SMS_RECORD record;
};
// Cuts a "+CMGL:" reply into messages; parts that do not decode are dropped. Received times come out as
// "YYYY-MM-DD hh:mm".
std::vector<CMGL_ENTRY> ParseCmglReply(std::wstring_view reply);
// The used and total counts of "+CPMS: \"SM\",used,total"; false when they are missing.
bool ParseCpmsReply(std::wstring_view reply, int& used, int& total);
