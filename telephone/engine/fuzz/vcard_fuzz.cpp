// vCard text, whole and fed in pieces.
#include <telephone/vcard_entry.h>
#include <telephone/vcard_tokenizer.h>

#include <cstddef>
#include <cstdint>

// Parses the same bytes twice: in one call through the entry class, then through the tokenizer in
// small pieces, so that names and values get split across Feed calls. The handlers add up the
// lengths they receive.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  CVCardEntry entry;
  entry.ParseVCard(text, size);
  entry.FindAll(VCARD_TEL);
  auto tokenizer = CVCardTokenizer::Create();
  std::size_t seen = 0;
  tokenizer->SetPropertyHandler(
      [&](std::string_view name, std::span<const VCARD_PARAM> params) { seen += name.size() + params.size(); });
  tokenizer->SetValueHandler([&](const char*, std::size_t length, int) { seen += length; });
  // A 16-byte input arrives as pieces of 7, 7 and 2.
  for (std::size_t at = 0; at < size; at += 7) {
    if (!tokenizer->Feed(text + at, std::min<std::size_t>(7, size - at), false)) break;
  }
  tokenizer->Feed(nullptr, 0, true);
  return 0;
}
