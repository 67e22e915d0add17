/*
 * Converts between message text and the hexadecimal PDU strings exchanged with a phone.
 * BuildSubmitPdu chooses 7-bit packing when the GSM alphabet covers the whole text and UCS-2
 * otherwise, then writes the length once the body is known. The two decoders walk the fields by
 * position and pass the body to DecodeUserData, which picks Unpack7Bit or HexToUcs2 from the
 * coding scheme. Positions count hexadecimal characters, two to an octet, while length fields
 * count octets, digits or septets, so most of the arithmetic converts between these. A -1 from
 * OctetAt marks a missing or malformed octet.
 */
#include <telephone/sms_pdu.h>

#include "gsm_alphabet.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";
constexpr wchar_t kCtrlZ = 0x1A;
// Stands in for a body whose alphabet is neither 7-bit nor UCS-2.
constexpr wchar_t kMmsText[] =
    L"*\u8BE5\u77ED\u6D88\u606F\u65E0\u6CD5\u663E\u793A\uFF0C\u53EF\u80FD\u662F\u5F69\u4FE1*";

void AppendOctet(std::wstring& hex, unsigned octet) {
  hex.push_back(kHexDigits[(octet >> 4) & 0xF]);
  hex.push_back(kHexDigits[octet & 0xF]);
}

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

// The octet at hexadecimal position `at`, or -1 when it is outside the text or not hexadecimal.
int OctetAt(std::wstring_view pdu, std::size_t at) {
  if (at + 2 > pdu.size()) return -1;
  const int high = HexValue(pdu[at]);
  const int low = HexValue(pdu[at + 1]);
  if (high < 0 || low < 0) return -1;
  return high * 16 + low;
}

// The test the phone's length fields must pass: two characters that compare, as text, above "0" and
// below "18", i.e. 00..17 in hexadecimal.
int SmallLengthAt(std::wstring_view pdu, std::size_t at) {
  if (at + 2 > pdu.size()) return -1;
  const std::wstring_view field = pdu.substr(at, 2);
  // The comparison goes character by character: "0B" passes and gives 11, while "1A" fails because
  // 'A' sorts after '8'. Something like "0G" passes here but is rejected by OctetAt.
  if (!(field > L"0" && field < L"18")) return -1;
  return OctetAt(pdu, at);
}

// Joins surrogate pairs across calls: a high surrogate is held in `highSurrogate`, where 0 means
// none, until the next unit arrives. D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 =
// 0x1F600, which needs a 32-bit wchar_t. A low surrogate without a partner becomes U+FFFD.
void AppendUtf16Unit(std::wstring& text, std::uint16_t unit, std::uint16_t& highSurrogate) {
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    highSurrogate = unit;
    return;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (highSurrogate != 0)
      text.push_back(static_cast<wchar_t>(0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00)));
    else
      text.push_back(L'\uFFFD');
    highSurrogate = 0;
    return;
  }
  // The held high surrogate was not followed by a low one, so it is replaced before the ordinary
  // unit is added.
  if (highSurrogate != 0) text.push_back(L'\uFFFD');
  highSurrogate = 0;
  text.push_back(static_cast<wchar_t>(unit));
}

enum class Alphabet { Gsm7, Data8, Ucs2, Unknown };

// Data coding schemes of the general group (not compressed) and of group F.
Alphabet AlphabetOf(int dcs) {
  if ((dcs & 0xC0) == 0x00) {
    if (dcs & 0x20) return Alphabet::Unknown;  // compressed
    // Bits 2 and 3 choose the alphabet; 0x08 gives 2, which is UCS-2.
    switch ((dcs >> 2) & 3) {
      case 0: return Alphabet::Gsm7;
      case 1: return Alphabet::Data8;
      case 2: return Alphabet::Ucs2;
      default: return Alphabet::Unknown;
    }
  }
  if ((dcs & 0xF0) == 0xF0) return (dcs & 0x04) ? Alphabet::Data8 : Alphabet::Gsm7;
  return Alphabet::Unknown;
}

// Decodes user data that starts at hexadecimal position `at`, `udl` long (septets or octets).
void DecodeUserData(std::wstring_view pdu, std::size_t at, int udl, bool header, int dcs, std::wstring& text) {
  const Alphabet alphabet = AlphabetOf(dcs);
  if (alphabet != Alphabet::Gsm7 && alphabet != Alphabet::Ucs2) {
    text = kMmsText;
    return;
  }
  const std::wstring_view data = at <= pdu.size() ? pdu.substr(at) : std::wstring_view();
  int headerOctets = 0;
  if (header) {
    const int udhl = OctetAt(data, 0);
    if (udhl < 0) return;
    // The first octet counts the header octets after it, so the header takes one more than it
    // says.
    headerOctets = udhl + 1;
  }
  if (alphabet == Alphabet::Gsm7) {
    const int headerBits = headerOctets * 8;
    // In 7-bit data the length counts the header in septets too, and the text starts on a septet
    // boundary. A header of 6 octets is 48 bits, rounded up to 7 septets, which leaves 1 fill bit
    // to skip; with a length of 20, 13 septets of text remain.
    const int headerSeptets = (headerBits + 6) / 7;
    const int fill = headerSeptets * 7 - headerBits;
    const int septets = udl - headerSeptets;
    if (septets <= 0) return;
    const std::size_t skip = static_cast<std::size_t>(headerOctets) * 2;
    if (skip > data.size()) return;
    CSmsPdu::Unpack7Bit(data.substr(skip), text, septets, fill);
  } else {
    // For UCS-2 the length counts octets, so the header is subtracted as it is.
    const int octets = udl - headerOctets;
    if (octets <= 0) return;
    const std::size_t skip = static_cast<std::size_t>(headerOctets) * 2;
    if (skip > data.size()) return;
    std::wstring_view body = data.substr(skip);
    // Drops anything after the stated length; a PDU that ends early is decoded as far as it goes.
    body = body.substr(0, std::min<std::size_t>(body.size(), static_cast<std::size_t>(octets) * 2));
    CSmsPdu::HexToUcs2(body, text);
  }
}

bool IsDialChar(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'*' || c == L'#'; }

wchar_t SemiOctetChar(wchar_t c) {
  if (c == L'*') return L'A';
  if (c == L'#') return L'B';
  return c;
}

}  // namespace

// Writes the octets with the lowest first: 0x1234 becomes "3412". The loop runs at least once, so
// 0 gives "00".
std::wstring CSmsPdu::HexLength(unsigned value) {
  std::wstring digits;
  do {
    digits.insert(digits.begin(), kHexDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (digits.size() % 2) digits.insert(digits.begin(), L'0');
  std::wstring out;
  for (std::size_t i = digits.size(); i >= 2; i -= 2) out.append(digits, i - 2, 2);
  return out.empty() ? L"00" : out;
}

// Swaps the digits of each pair and fills an odd count with F: "12345" becomes "2143F5". Returns
// the number of hexadecimal characters.
int CSmsPdu::NumberToSemiOctets(std::wstring_view number, std::wstring& hex) {
  std::wstring digits;
  digits.reserve(number.size() + 1);
  for (wchar_t c : number) digits.push_back(SemiOctetChar(c));
  if (digits.size() % 2) digits.push_back(L'F');
  hex.clear();
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    hex.push_back(digits[i + 1]);
    hex.push_back(digits[i]);
  }
  return static_cast<int>(hex.size());
}

int CSmsPdu::SemiOctetsToNumber(std::wstring_view hex, std::wstring& number) {
  number.clear();
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    number.push_back(hex[i + 1]);
    number.push_back(hex[i]);
  }
  // A last character above '9' is taken for the filler, so "2143F5" gives "12345" again.
  if (!number.empty() && number.back() > L'9') number.pop_back();
  return static_cast<int>(number.size());
}

std::size_t CSmsPdu::Gsm7Length(std::wstring_view text) {
  std::size_t septets = 0;
  std::uint8_t code = 0;
  for (wchar_t c : text) {
    const int n = gsm::Encode(c, code);
    // A character outside the alphabet counts as one septet because packing puts a question mark
    // in its place.
    septets += n == 0 ? 1 : n;
  }
  return septets;
}

// Empty text counts as GSM text and returns 1.
int CSmsPdu::IsGsm7(std::wstring_view text) {
  std::uint8_t code = 0;
  for (wchar_t c : text)
    if (gsm::Encode(c, code) == 0) return 0;
  return 1;
}

namespace {

// Packs into `hex` after what it holds; returns the septets.
int AppendPacked7Bit(std::wstring_view text, std::wstring& hex) {
  const std::size_t start = hex.size();
  // Two septets are 14 bits, which fit in two octets or four hexadecimal characters; the final
  // resize cuts off what was not used.
  hex.resize(start + text.size() * 4 + 2);  // at most two septets a character
  wchar_t* out = hex.data() + start;
  unsigned accumulator = 0;
  int bits = 0;
  int septets = 0;
  // Septets enter above the bits still waiting, and the low octet leaves once it is full. For
  // "hi", 0x68 waits with 7 bits, 0x69 makes 0x34E8, E8 is written and 0x34 stays behind, giving
  // "E834". At most 7 bits remain after a push, so one octet per push is enough.
  auto push = [&](unsigned septet) {
    accumulator |= septet << bits;
    bits += 7;
    ++septets;
    if (bits >= 8) {
      *out++ = kHexDigits[(accumulator >> 4) & 0xF];
      *out++ = kHexDigits[accumulator & 0xF];
      accumulator >>= 8;
      bits -= 8;
    }
  };
  std::uint8_t code = 0;
  for (wchar_t c : text) {
    const int n = gsm::Encode(c, code);
    if (n == 0) {
      push(0x3F);  // '?'
    } else {
      if (n == 2) push(gsm::kEscape);
      push(code);
    }
  }
  // The last partial octet is written with zeros in its upper bits.
  if (bits > 0) {
    *out++ = kHexDigits[(accumulator >> 4) & 0xF];
    *out++ = kHexDigits[accumulator & 0xF];
  }
  hex.resize(static_cast<std::size_t>(out - hex.data()));
  return septets;
}

}  // namespace

int CSmsPdu::Pack7Bit(std::wstring_view text, std::wstring& hex) {
  hex.clear();
  return AppendPacked7Bit(text, hex);
}

// A negative `septets` means as many as the data holds. `skipBits` is the fill between a header
// and the text.
int CSmsPdu::Unpack7Bit(std::wstring_view hex, std::wstring& text, int septets, int skipBits) {
  text.clear();
  const std::size_t octets = std::min<std::size_t>(hex.size() / 2, 300);
  const std::size_t totalBits = octets * 8;
  // The comparison comes first because the unsigned subtraction would wrap when the fill exceeds
  // the data.
  std::size_t available = totalBits > static_cast<std::size_t>(skipBits) ? (totalBits - skipBits) / 7 : 0;
  if (septets >= 0) available = std::min<std::size_t>(available, static_cast<std::size_t>(septets));
  bool escape = false;
  for (std::size_t i = 0; i < available; ++i) {
    const std::size_t bit = skipBits + i * 7;
    const std::size_t octet = bit / 8;
    const int shift = static_cast<int>(bit % 8);
    int low = OctetAt(hex, octet * 2);
    // A septet may span two octets. In "E834" the second starts at bit 7, so 0x34E8 >> 7, masked,
    // gives 0x69. Past the last octet 0 will do, since `available` admits only septets that lie
    // wholly inside the data.
    int high = octet + 1 < octets ? OctetAt(hex, (octet + 1) * 2) : 0;
    if (low < 0 || high < 0) break;
    const std::uint8_t septet = static_cast<std::uint8_t>(((low | (high << 8)) >> shift) & 0x7F);
    if (escape) {
      const wchar_t ext = gsm::ExtensionChar(septet);
      // An escaped code without an extension falls back to its basic character. An escape at the
      // very end adds nothing.
      text.push_back(ext != 0 ? ext : gsm::BasicChar(septet));
      escape = false;
    } else if (septet == gsm::kEscape) {
      escape = true;
    } else {
      text.push_back(gsm::BasicChar(septet));
    }
    if (text.size() >= kSmsTextChars) break;
  }
  return static_cast<int>(text.size());
}

int CSmsPdu::Ucs2ToHex(std::wstring_view text, std::wstring& hex) {
  hex.clear();
  hex.reserve(text.size() * 4);
  int units = 0;
  auto unit = [&](unsigned u) {
    AppendOctet(hex, u >> 8);
    AppendOctet(hex, u & 0xFF);
    ++units;
  };
  for (wchar_t c : text) {
    const auto v = static_cast<std::uint32_t>(c);
    // Characters above U+FFFF are split into a surrogate pair: 0x1F600 becomes D83D DE00. Hence
    // the result is counted in units, four hexadecimal characters each, and not in characters.
    if (v >= 0x10000 && v <= 0x10FFFF) {
      unit(0xD800 + ((v - 0x10000) >> 10));
      unit(0xDC00 + ((v - 0x10000) & 0x3FF));
    } else if (v > 0x10FFFF) {
      unit(0xFFFD);
    } else {
      unit(v);
    }
  }
  return units * 4;
}

int CSmsPdu::HexToUcs2(std::wstring_view hex, std::wstring& text) {
  text.clear();
  std::uint16_t high = 0;
  // Fewer than four characters left at the end do not make a unit and are ignored.
  for (std::size_t i = 0; i + 4 <= hex.size() && text.size() < kSmsTextChars; i += 4) {
    const int a = OctetAt(hex, i);
    const int b = OctetAt(hex, i + 2);
    if (a < 0 || b < 0) break;
    AppendUtf16Unit(text, static_cast<std::uint16_t>(a << 8 | b), high);
  }
  // The data ended on a high surrogate that is still waiting for its partner.
  if (high != 0 && text.size() < kSmsTextChars) text.push_back(L'\uFFFD');
  return static_cast<int>(text.size());
}

// Returns the PDU's length in octets without the leading service centre octet and the final
// Ctrl-Z, or -1 with `pdu` empty when the number or text cannot be sent. The number "12" with the
// text "hi" gives 24 characters before the Ctrl-Z, hence (24 - 2) / 2 = 11.
int CSmsPdu::BuildSubmitPdu(std::wstring_view text, std::wstring_view number, std::wstring& pdu) {
  pdu.clear();
  const bool international = !number.empty() && number.front() == L'+';
  const std::wstring_view digits = international ? number.substr(1) : number;
  if (digits.empty() || digits.size() > 20 || !std::all_of(digits.begin(), digits.end(), IsDialChar)) return -1;
  const bool gsm7 = IsGsm7(text) != 0;
  std::size_t units = 0;
  if (gsm7) {
    if (Gsm7Length(text) > kMaxSeptets) return -1;
  } else {
    for (wchar_t c : text)
      units += static_cast<std::uint32_t>(c) >= 0x10000 && static_cast<std::uint32_t>(c) <= 0x10FFFF ? 2 : 1;
    if (units > kMaxUcs2Units) return -1;
  }
  pdu.reserve(40 + text.size() * 4);
  // The leading 00 is an empty service centre address. The octet 11 has 2 in bits 3 and 4, which
  // announces a validity period of one octet, the FF added below.
  pdu += L"001100";
  // Counts digits, without the plus sign or the filler, not octets.
  AppendOctet(pdu, static_cast<unsigned>(digits.size()));
  pdu += international ? L"91" : L"81";
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    pdu.push_back(i + 1 < digits.size() ? SemiOctetChar(digits[i + 1]) : L'F');
    pdu.push_back(SemiOctetChar(digits[i]));
  }
  pdu += L"00";
  pdu += gsm7 ? L"00" : L"08";
  pdu += L"FF";
  const std::size_t udlAt = pdu.size();
  // Holds the place of the length, which is known only after the body has been encoded and is
  // patched in below.
  pdu += L"00";
  unsigned udl = 0;
  if (gsm7) {
    udl = static_cast<unsigned>(AppendPacked7Bit(text, pdu));
  } else {
    std::wstring hex;
    // Ucs2ToHex returns hexadecimal characters, while the length field wants octets.
    udl = static_cast<unsigned>(Ucs2ToHex(text, hex) / 2);
    pdu += hex;
  }
  pdu[udlAt] = kHexDigits[(udl >> 4) & 0xF];
  pdu[udlAt + 1] = kHexDigits[udl & 0xF];
  const int length = static_cast<int>((pdu.size() - 2) / 2);
  pdu.push_back(kCtrlZ);
  return length;
}

// Returns 0 when a field up to the user data length is missing or malformed; the number and time
// may already be filled in by then.
int CSmsPdu::DecodeDeliverPdu(std::wstring_view pdu, SMS_RECORD& record) {
  record.number.clear();
  record.time.clear();
  record.text.clear();
  if (pdu.size() < 7) return 0;
  // A service centre length that fails the test is treated as 0, so reading goes on right after
  // it.
  const int smsc = std::max(SmallLengthAt(pdu, 0), 0);
  const std::size_t s = static_cast<std::size_t>(smsc);
  const int first = OctetAt(pdu, 2 * s + 2);
  const int u = SmallLengthAt(pdu, 2 * s + 4);
  if (first < 0 || u < 0) return 0;
  const std::size_t v = 2 * s + 8;
  // The address length counts digits, so an odd count takes one more character for the filler.
  const std::size_t a = v + u + (u % 2);
  if (a + 20 > pdu.size()) return 0;  // through the user data length
  SemiOctetsToNumber(pdu.substr(v, a - v), record.number);
  record.number.resize(std::min(record.number.size(), kSmsNumberChars));
  const int dcs = OctetAt(pdu, a + 2);
  // The stored year has two digits. The swap turns "02" into the century "20", and the 12
  // characters taken leave out the time zone that follows.
  std::wstring stamp = L"02";
  stamp.append(pdu.substr(a + 4, 12));
  SemiOctetsToNumber(stamp, record.time);
  const int udl = OctetAt(pdu, a + 18);
  if (dcs < 0 || udl < 0) return 0;
  DecodeUserData(pdu, a + 20, udl, (first & 0x40) != 0, dcs, record.text);
  return 1;
}

// Differs from a received message in having one more octet before the address, no time stamp and a
// validity period of varying size. Once the number has been read, a PDU that ends early still
// returns 1, with the text left empty.
int CSmsPdu::DecodeSubmitPdu(std::wstring_view pdu, SMS_RECORD& record) {
  record.number.clear();
  record.time.clear();
  record.text.clear();
  if (pdu.size() < 7) return 0;
  const std::size_t s = static_cast<std::size_t>(std::max(SmallLengthAt(pdu, 0), 0));
  const int first = OctetAt(pdu, 2 * s + 2);
  const int u = SmallLengthAt(pdu, 2 * s + 6);
  if (first < 0 || u < 0) return 0;
  const std::size_t v = 2 * s + 10;
  const std::size_t l = v + u + (u % 2);
  if (l > pdu.size()) return 0;
  SemiOctetsToNumber(pdu.substr(v, l - v), record.number);
  record.number.resize(std::min(record.number.size(), kSmsNumberChars));
  const int dcs = OctetAt(pdu, l + 2);
  if (dcs < 0) return 1;
  // The validity period's size follows from the first octet: none, relative (1 octet) or 7 octets.
  std::size_t vp = 0;
  switch ((first >> 3) & 3) {
    case 2: vp = 2; break;
    case 1:
    case 3: vp = 14; break;
    default: vp = 0;
  }
  const int udl = OctetAt(pdu, l + 4 + vp);
  if (udl < 0) return 1;
  DecodeUserData(pdu, l + 6 + vp, udl, (first & 0x40) != 0, dcs, record.text);
  return 1;
}
