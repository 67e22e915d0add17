// Cross-check with Python's own encoders: names encoded by quopri (with its soft line breaks) and by
// base64 (folded over indented lines) decode back to the same UTF-8 bytes.
#include <telephone/vcard_entry.h>

#include "support/python_runner.h"

#include <base/strings.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Prints records of card, \x1f and the expected bytes in hex, separated by \x1e; neither mark can
// occur in a card. The fixed seed gives the same 300 texts on each run. Texts are stripped and
// kept to 126 bytes, because an entry drops leading blanks and longer values. Even ones go out as
// quoted-printable, odd ones as base64 with each further line indented.
constexpr char kVCardScript[] = R"(
import base64, quopri, random, sys
random.seed(20260314)
pools = ['abcdefghijklmnopqrstuvwxyz ABCXYZ0123456789.,-=_', '\u5f20\u4e09\u674e\u56db\u738b\u4e94\u4f60\u597d',
         '\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u0416\u0419\u05d0\u05d1', '\U0001F600\U0001F697']
out = []
for i in range(300):
    while True:
        n = random.randint(1, 40)
        text = ''.join(random.choice(random.choice(pools)) for _ in range(n)).strip()
        data = text.encode('utf-8')
        if text and 0 < len(data) <= 126:
            break
    if i % 2 == 0:
        value = quopri.encodestring(data).decode('ascii').replace('\n', '\r\n')
        card = 'BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:' + value + '\r\nEND:VCARD\r\n'
    else:
        lines = base64.encodebytes(data).decode('ascii').split()
        card = 'BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=BASE64:' + '\r\n '.join(lines) + '\r\n\r\nEND:VCARD\r\n'
    out.append(card + '\x1f' + data.hex())
sys.stdout.write('\x1e'.join(out))
)";

TEST(VCardPython, QuotedPrintableAndBase64FromPythonDecode) {
  std::string output;
  // A script that fails is skipped in the same way as a missing interpreter.
  if (!RunPython(kVCardScript, {}, "", output)) GTEST_SKIP() << "python3 is not available";
  std::size_t cards = 0;
  for (std::size_t at = 0; at <= output.size();) {
    // The last record has no separator after it: find gives npos, which min turns into the end of
    // the output. Then at becomes size + 1 and the loop stops.
    const std::size_t end = std::min(output.find('\x1e', at), output.size());
    const std::string record = output.substr(at, end - at);
    at = end + 1;
    const std::size_t split = record.find('\x1f');
    ASSERT_NE(split, std::string::npos);
    const std::string card = record.substr(0, split);
    const std::string expected = Unhex(record.substr(split + 1));
    CVCardEntry entry;
    ASSERT_EQ(entry.ParseVCard(card), 1) << card;
    const std::wstring* name = entry.Find(VCARD_N);
    ASSERT_NE(name, nullptr) << card;
    // N values show ';' as ' ' and lose leading blanks; the generated texts have neither.
    EXPECT_EQ(vemo::WideToUtf8(*name), expected) << card;
    ++cards;
  }
  // Catches output that ends early, which would otherwise pass with fewer cards.
  EXPECT_EQ(cards, 300u);
}

}  // namespace
