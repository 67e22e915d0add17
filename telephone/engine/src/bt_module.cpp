/*
 * Gathers vCard text in the string the link owns and takes finished cards off its front, so that a
 * card may arrive split over several frames.
 */
#include <telephone/bt_link.h>
#include <telephone/bt_module.h>

#include <cstring>

namespace {
constexpr char kEndMark[] = "END:VCARD";
}

bool CBtModule::AppendVCardBytes(const std::uint8_t* bytes, std::size_t length, bool keepZeros) {
  std::string* text = link_.VCardText();
  if (text == nullptr) return false;
  // The >= also refuses an append that would bring the text to exactly kVCardBufferSize, and then
  // not even a part is added. Zero bytes count towards the limit even when they are dropped below.
  if (text->size() + length >= CBtLink::kVCardBufferSize) {
    link_.Host().ShowMessageBox(link_.GetNotifyWindow(), L"vCard buffer out of size!");
    return false;
  }
  for (std::size_t i = 0; i < length; ++i)
    if (keepZeros || bytes[i] != 0) text->push_back(static_cast<char>(bytes[i]));
  return true;
}

bool CBtModule::CutVCard(std::string& vcard) {
  std::string* text = link_.VCardText();
  if (text == nullptr) return false;
  const std::size_t p = text->find(kEndMark);
  if (p == std::string::npos) return false;
  // The card runs through "END:VCARD" and its CR LF; a text that ends sooner is cut at its end.
  std::size_t end = p + 12;
  if (end > text->size()) end = std::min(p + 10, text->size());
  vcard.assign(*text, 0, end);
  text->erase(0, end);
  return true;
}
