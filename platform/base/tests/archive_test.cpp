/*
 * Exercises the archive writer and reader as a pair: values are written into a byte buffer,
 * checked against expected bytes or sizes, and read back in the same order. The format has no
 * field tags, so a reader must ask for the types in the order they were written. Damaged strings
 * are fed straight to the reader, and a failed read must change neither the position nor the
 * caller's variable.
 */
#include <base/archive.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
  std::vector<std::byte> bytes;
  for (const int v : values) bytes.push_back(static_cast<std::byte>(v));
  return bytes;
}

TEST(ArchiveString, WritesTheUnicodeMarkAndTheShortestLengthPrefix) {
  vemo::ArchiveWriter writer;
  writer.WriteString(L"A\u4E2D");
  // The mark FF FE FF is followed by the length in 16-bit units, 02, and then by each unit low
  // byte first: 0041 as 41 00 and 4E2D as 2D 4E.
  EXPECT_EQ(writer.Bytes(), Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x2D, 0x4E}));

  // Lengths up to 0xFE fit one byte. From 0xFF on, an FF byte announces a 16-bit length, 1 + 2 = 3
  // bytes. From 0xFFFF on, that field holds FFFF and a 32-bit length follows, 1 + 2 + 4 = 7 bytes.
  const struct {
    std::size_t length;
    std::size_t prefixBytes;  // after the 3-byte mark
  } cases[] = {{0, 1}, {0xFE, 1}, {0xFF, 3}, {0xFFFE, 3}, {0xFFFF, 7}, {0x12345, 7}};
  for (const auto& c : cases) {
    vemo::ArchiveWriter sized;
    sized.WriteString(std::wstring(c.length, L'x'));
    EXPECT_EQ(sized.Bytes().size(), 3 + c.prefixBytes + 2 * c.length) << c.length;
    vemo::ArchiveReader reader(sized.Bytes());
    std::wstring text;
    ASSERT_TRUE(reader.ReadString(text)) << c.length;
    EXPECT_EQ(text.size(), c.length);
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(ArchiveString, RoundTripsTextAndValuesInOrder) {
  vemo::ArchiveWriter writer;
  writer.WriteString(L"Vemo Play List Version 1.3");
  writer.WriteString(L"\\USB Disk\\\u4E2D\u6587\\\U0001F3B5.mp3");
  writer.WriteString(L"");
  writer.WriteDword(0xDEADBEEF);
  writer.WriteLong(-2);
  writer.WriteWord(0x1234);
  writer.WriteByte(7);

  vemo::ArchiveReader reader(writer.Bytes());
  std::wstring a, b, c;
  std::uint32_t dword = 0;
  std::int32_t value = 0;
  std::uint16_t word = 0;
  std::uint8_t byte = 0;
  ASSERT_TRUE(reader.ReadString(a));
  ASSERT_TRUE(reader.ReadString(b));
  ASSERT_TRUE(reader.ReadString(c));
  ASSERT_TRUE(reader.ReadDword(dword));
  ASSERT_TRUE(reader.ReadLong(value));
  ASSERT_TRUE(reader.ReadWord(word));
  ASSERT_TRUE(reader.ReadByte(byte));
  EXPECT_EQ(a, L"Vemo Play List Version 1.3");
  EXPECT_EQ(b, L"\\USB Disk\\\u4E2D\u6587\\\U0001F3B5.mp3");
  EXPECT_EQ(c, L"");
  EXPECT_EQ(dword, 0xDEADBEEFu);
  EXPECT_EQ(value, -2);
  EXPECT_EQ(word, 0x1234);
  EXPECT_EQ(byte, 7);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.ReadByte(byte));
}

TEST(ArchiveString, ReadsThePlainEightBitForm) {
  unsetenv("VEMO_ACP");
  // The second string gives its length of 4 in the 16-bit form, although one byte would do. The
  // reader has to accept a longer prefix than the writer would choose.
  const auto bytes = Bytes({0x03, 'a', 'b', 'c', 0xFF, 0x04, 0x00, 'w', 'x', 'y', 'z'});
  vemo::ArchiveReader reader(bytes);
  std::wstring first, second;
  ASSERT_TRUE(reader.ReadString(first));
  ASSERT_TRUE(reader.ReadString(second));
  EXPECT_EQ(first, L"abc");
  EXPECT_EQ(second, L"wxyz");
}

TEST(ArchiveString, TruncatedOrOversizedInputFailsWithoutMovingThePosition) {
  const std::vector<std::byte> cases[] = {
      {},
      Bytes({0xFF}),
      Bytes({0xFF, 0xFE}),
      Bytes({0xFF, 0xFE, 0xFF}),
      Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42}),              // last unit cut
      Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x10}),                          // 16-bit length cut
      Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),  // 2 GB claimed, nothing there
      Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}),
      Bytes({0x05, 'a', 'b'}),
      Bytes({0xFF, 0x10, 0x00, 'a'}),
  };
  for (const auto& bytes : cases) {
    vemo::ArchiveReader reader(bytes);
    std::wstring text = L"unchanged";
    EXPECT_FALSE(reader.ReadString(text)) << bytes.size();
    EXPECT_EQ(reader.Position(), 0u);
    EXPECT_EQ(text, L"unchanged");
  }
  vemo::ArchiveReader shortDword(Bytes({1, 2, 3}));
  std::uint32_t value = 0;
  EXPECT_FALSE(shortDword.ReadDword(value));
  EXPECT_EQ(shortDword.Remaining(), 3u);
}

TEST(ArchiveString, UnpairedSurrogatesOnDiskBecomeReplacementCharacters) {
  // D800 is a high surrogate followed by the plain unit 0041. Only the broken half is replaced,
  // and the letter after it survives.
  const auto bytes = Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x00, 0xD8, 0x41, 0x00});
  vemo::ArchiveReader reader(bytes);
  std::wstring text;
  ASSERT_TRUE(reader.ReadString(text));
  EXPECT_EQ(text, L"\uFFFDA");
}

}  // namespace
