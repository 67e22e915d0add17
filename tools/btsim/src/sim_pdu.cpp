// The simulator's own SMS-DELIVER encoder, written apart from the program's codec so that each checks
// the other.
#include "btsim/bt_simulator.h"

#include <cstdio>

namespace vemo::btsim {
namespace {

// Basic GSM 7-bit alphabet, as Unicode code points in septet order.
const char32_t kGsm[128] = {
    U'@', U'£',  U'$', U'¥', U'è', U'é', U'ù', U'ì', U'ò', U'Ç', U'\n', U'Ø', U'ø', U'\r', U'Å', U'å', U'Δ', U'_', U'Φ',
    U'Γ', U'Λ',  U'Ω', U'Π', U'Ψ', U'Σ', U'Θ', U'Ξ', 0,    U'Æ', U'æ',  U'ß', U'É', U' ',  U'!', U'"', U'#', U'¤', U'%',
    U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/', U'0',  U'1', U'2', U'3',  U'4', U'5', U'6', U'7', U'8',
    U'9', U':',  U';', U'<', U'=', U'>', U'?', U'¡', U'A', U'B', U'C',  U'D', U'E', U'F',  U'G', U'H', U'I', U'J', U'K',
    U'L', U'M',  U'N', U'O', U'P', U'Q', U'R', U'S', U'T', U'U', U'V',  U'W', U'X', U'Y',  U'Z', U'Ä', U'Ö', U'Ñ', U'Ü',
    U'§', U'¿',  U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i',  U'j', U'k', U'l',  U'm', U'n', U'o', U'p', U'q',
    U'r', U's',  U't', U'u', U'v', U'w', U'x', U'y', U'z', U'ä', U'ö',  U'ñ', U'ü', U'à'};

// Each pair gives a character and the septet that follows the escape 0x1B, so one of these
// characters takes two septets of the message.
const std::pair<char32_t, int> kExtension[] = {{U'^', 0x14}, {U'{', 0x28}, {U'}', 0x29}, {U'\\', 0x2F}, {U'[', 0x3C},
                                               {U'~', 0x3D}, {U']', 0x3E}, {U'|', 0x40}, {U'€', 0x65}};

// Appends the septets of text to out and stops with false at the first character found in neither
// table. out may then be partly filled, and the caller must not use it.
bool Septets(const std::u32string& text, std::vector<int>& out) {
  for (char32_t c : text) {
    int code = -1;
    // Slot 0x1B holds the escape and has 0 in the table; without skipping it, a null character in
    // the text would be encoded as an escape.
    for (int i = 0; i < 128; ++i)
      if (kGsm[i] == c && i != 0x1B) code = i;
    if (code >= 0) {
      out.push_back(code);
      continue;
    }
    bool found = false;
    for (const auto& [ch, ext] : kExtension) {
      if (ch == c) {
        out.push_back(0x1B);
        out.push_back(ext);
        found = true;
      }
    }
    if (!found) return false;
  }
  return true;
}

// Only the low byte is written, so callers can pass a wider value and shift it to pick the octet
// they want.
std::string Octet(unsigned v) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", v & 0xFF);
  return text;
}

// Exchanges the two digits of each pair, as the PDU stores numbers and time stamps. An odd count
// is filled with F first: "12345" becomes "2143F5".
std::string Swapped(std::string digits) {
  if (digits.size() % 2) digits += 'F';
  for (std::size_t i = 0; i < digits.size(); i += 2) std::swap(digits[i], digits[i + 1]);
  return digits;
}

}  // namespace

std::string EncodeDeliverPdu(const std::string& number, const std::u32string& text, const std::string& stamp14) {
  const bool international = !number.empty() && number[0] == '+';
  const std::string digits = international ? number.substr(1) : number;
  std::string pdu = "00";  // the phone's own centre
  pdu += "04";             // SMS-DELIVER, no more messages
  // The length counts digits, without the plus sign and before the F filler: "+12345" gives 05,
  // 91, 2143F5.
  pdu += Octet(static_cast<unsigned>(digits.size()));
  pdu += international ? "91" : "81";
  pdu += Swapped(digits);
  pdu += "00";
  std::vector<int> septets;
  // One character outside both tables switches the whole message to 16-bit units, marked 08.
  const bool gsm = Septets(text, septets);
  pdu += gsm ? "00" : "08";
  pdu += Swapped(stamp14);
  if (gsm) {
    // In this branch the length counts septets, in the other one octets.
    pdu += Octet(static_cast<unsigned>(septets.size()));
    unsigned bits = 0, count = 0;
    for (int s : septets) {
      // Septets are packed from the low bits up. For "hi", 0x68 and 0x69 combine to 0x34E8: E8
      // goes out at once, and the remaining six bits follow the loop as 34.
      bits |= static_cast<unsigned>(s) << count;
      count += 7;
      while (count >= 8) {
        pdu += Octet(bits);
        bits >>= 8;
        count -= 8;
      }
    }
    if (count > 0) pdu += Octet(bits);
  } else {
    std::string data;
    for (char32_t c : text) {
      // Characters above 0xFFFF become a surrogate pair: U+1F600 leaves v = 0xF600 and is written
      // D83D DE00.
      if (c >= 0x10000) {
        const unsigned v = c - 0x10000;
        data += Octet((0xD800 + (v >> 10)) >> 8) + Octet(0xD800 + (v >> 10));
        data += Octet((0xDC00 + (v & 0x3FF)) >> 8) + Octet(0xDC00 + (v & 0x3FF));
      } else {
        data += Octet(c >> 8) + Octet(c);
      }
    }
    pdu += Octet(static_cast<unsigned>(data.size() / 2));
    pdu += data;
  }
  return pdu;
}

}  // namespace vemo::btsim
