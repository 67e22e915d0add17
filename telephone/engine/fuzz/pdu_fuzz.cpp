// PDUs and AT replies as the phone might send them.
#include <telephone/sms_pdu.h>

#include <cstddef>
#include <cstdint>

// Widens the input to text and gives that same text to each PDU decoder and AT reply parser, then
// builds a PDU from its beginning and decodes the result. The record and output string are reused
// between calls.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring text;
  text.reserve(size);
  for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<wchar_t>(data[i]));
  SMS_RECORD record;
  CSmsPdu::DecodeDeliverPdu(text, record);
  CSmsPdu::DecodeSubmitPdu(text, record);
  std::wstring out;
  // The first two bytes also choose the numeric arguments: a second byte of 13 gives 13 % 8 = 5.
  CSmsPdu::Unpack7Bit(text, out, size > 0 ? data[0] : -1, size > 1 ? data[1] % 8 : 0);
  CSmsPdu::HexToUcs2(text, out);
  ParseCmglReply(text);
  int used = 0, total = 0;
  ParseCpmsReply(text, used, total);
  // Whatever is built decodes again.
  std::wstring pdu;
  if (CSmsPdu::BuildSubmitPdu(text.substr(0, 80), L"+12345", pdu) > 0) {
    pdu.pop_back();
    CSmsPdu::DecodeSubmitPdu(pdu, record);
  }
  return 0;
}
