/*
 * Reads a modem's replies about stored messages and storage use. ParseCmglReply cuts the reply at
 * its tags, takes the index and status from each header line and gives the hexadecimal digits
 * below it to the PDU decoder that the status calls for. An entry that does not parse is skipped
 * and the rest are kept.
 */
#include <telephone/sms_pdu.h>

#include <cwctype>

namespace {

// "YYYYMMDDhhmmss" -> "YYYY-MM-DD hh:mm".
std::wstring FormatListTime(const std::wstring& digits) {
  std::wstring out = digits;
  // Each position allows for the separators already inserted. The final cut to 16 characters drops
  // the seconds, and a short input is formatted only as far as it reaches.
  if (out.size() > 4) out.insert(4, 1, L'-');
  if (out.size() > 7) out.insert(7, 1, L'-');
  if (out.size() > 10) out.insert(10, 1, L' ');
  if (out.size() > 13) out.insert(13, 1, L':');
  if (out.size() > 16) out.insert(16, 1, L':');
  return out.substr(0, 16);
}

// Skips leading spaces, reads up to nine digits so that the value fits an int, and ignores what
// follows. `value` changes only on success.
bool ParseInt(std::wstring_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == L' ') ++i;
  if (i == text.size()) return false;
  long long v = 0;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9' && digits < 9; ++i, ++digits)
    v = v * 10 + (text[i] - L'0');
  if (digits == 0) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

std::vector<CMGL_ENTRY> ParseCmglReply(std::wstring_view reply) {
  constexpr std::wstring_view kTag = L"+CMGL:";
  std::vector<CMGL_ENTRY> out;
  std::size_t at = reply.find(kTag);
  while (at != std::wstring_view::npos) {
    const std::size_t next = reply.find(kTag, at + kTag.size());
    const std::wstring_view part =
        reply.substr(at + kTag.size(), next == std::wstring_view::npos ? next : next - at - kTag.size());
    // Moves on before any of the checks below, since a `continue` would otherwise repeat the same
    // entry forever.
    at = next;
    const std::size_t comma = part.find(L',');
    const std::size_t lineEnd = part.find(L"\r\n");
    // The comma must belong to the header line, not to the text below it.
    if (comma == std::wstring_view::npos || lineEnd == std::wstring_view::npos || comma > lineEnd) continue;
    int index = 0;
    if (!ParseInt(part.substr(0, comma), index)) continue;
    if (comma + 1 >= part.size()) continue;
    const wchar_t statusChar = part[comma + 1];
    if (statusChar < L'0' || statusChar > L'3') continue;
    const int status = statusChar - L'0';
    std::wstring_view pdu = part.substr(lineEnd + 2);
    // The PDU ends at the first character that is not hexadecimal, such as the line break after
    // it.
    std::size_t pduEnd = 0;
    while (pduEnd < pdu.size() && std::iswxdigit(static_cast<wint_t>(pdu[pduEnd]))) ++pduEnd;
    pdu = pdu.substr(0, pduEnd);
    CMGL_ENTRY entry;
    entry.record.index = index;
    entry.record.status = status;
    // Statuses 0 and 1 are received messages; 2 and 3 are outgoing ones, which have the submit
    // layout and no time.
    if (status <= 1) {
      if (!CSmsPdu::DecodeDeliverPdu(pdu, entry.record)) continue;
      entry.record.time = FormatListTime(entry.record.time);
      entry.list = SMS_LIST_RECEIVED;
    } else {
      if (!CSmsPdu::DecodeSubmitPdu(pdu, entry.record)) continue;
      entry.list = status == 2 ? SMS_LIST_UNSENT : SMS_LIST_SENT;
    }
    out.push_back(std::move(entry));
  }
  return out;
}

bool ParseCpmsReply(std::wstring_view reply, int& used, int& total) {
  constexpr std::wstring_view kTag = L"+CPMS: \"SM\",";
  const std::size_t at = reply.find(kTag);
  if (at == std::wstring_view::npos) return false;
  const std::wstring_view rest = reply.substr(at + kTag.size());
  const std::size_t comma = rest.find(L',');
  if (comma == std::wstring_view::npos) return false;
  int u = 0, t = 0;
  // For a tail of 5,50 this gives 5 used of 50; further fields are ignored because ParseInt stops
  // at the next comma. The outputs are written only when both numbers parse.
  if (!ParseInt(rest.substr(0, comma), u) || !ParseInt(rest.substr(comma + 1), t)) return false;
  used = u;
  total = t;
  return true;
}
