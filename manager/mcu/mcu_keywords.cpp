/*
 * Translates between numeric command codes and the short text exchanged with the MCU. One constant
 * table fills two maps, built on first use, which serve exact lookups in both directions.
 * McuCodeToText tries the numeric ranges first, where the offset from a base is written into the
 * text, and falls back to the map for other codes. Incoming text is looked up here only as a whole
 * keyword; the parser decodes texts that carry a number.
 */
#include "manager/mcu_keywords.h"

#include <core/core_cmd.h>

#include <array>
#include <cstdio>

namespace vemo::mcu {
namespace {

// Keywords are case-sensitive: "M" is 100 and "m" is 8. They carry no leading '$' and no line end,
// since the send queue adds both.
constexpr McuKeyword kTable[] = {
    {21, "DVD"},    {22, "MP3"},     {23, "RADIO"},   {24, "NAV"},    {25, "TEL"},        {26, "TV"},
    {82, "FM"},     {78, "FM2"},     {83, "AM"},      {29, "MODE"},   {27, "MP4"},        {87, "Discaro"},
    {19, "TAPE"},   {20, "Dockel"},  {31, "MENU"},    {32, "SIP"},    {33, "FFAST"},      {34, "BFAST"},
    {35, "NEXT"},   {36, "PREV"},    {40, "F+"},      {41, "F-"},     {37, "PLAY"},       {38, "STOP"},
    {39, "SCAN"},   {80, "ESC"},     {44, "EJECT"},   {74, "DRIVE"},  {46, "CIRCLE"},     {47, "RAND"},
    {51, "D_PLAY"}, {52, "D_PAUSE"}, {53, "D_EJECT"}, {54, "D_LOAD"}, {55, "D_HAVE_DVD"}, {56, "D_NO_DVD"},
    {210, "TEL-"},  {73, "TOUCH"},   {90, "ACC_OFF"}, {75, "OSD"},    {76, "OSD+"},       {77, "OSD-"},
    {91, "CCD+"},   {92, "CCD-"},    {100, "M"},      {101, "V"},     {102, "PC"},        {103, "R"},
    {8, "m"},       {93, "mc"},      {111, "Q"},      {112, "S"},     {113, "S+"},        {114, "S-"},
    {115, "E"},     {116, "O"},      {117, "C"},      {118, "O0"},    {119, "O1"},        {120, "O2"},
    {170, "v0"},    {171, "v1"},     {172, "v2"},     {174, "v3"},    {173, "vc"},        {197, "o+"},
    {198, "o-"},    {123, "TS"},     {124, "TE"},     {125, "TA"},    {177, "p+"},        {178, "p-"},
    {260, "pc"},    {261, "pw"},     {264, "po"},     {265, "pn"},    {266, "pd"},        {94, "BRAKE+"},
    {95, "BRAKE-"}, {141, "B1+"},    {142, "B1-"},    {143, "B2+"},   {144, "B2-"},       {145, "B3+"},
    {146, "B3-"},   {147, "B4+"},    {148, "B4-"},    {149, "B5+"},   {150, "B5-"},       {151, "B6+"},
    {152, "B6-"},   {153, "B7+"},    {154, "B7-"},    {166, "+"},     {167, "-"},         {155, "B1="},
    {156, "B2="},   {157, "B3="},    {158, "B4="},    {159, "B5="},   {160, "B6="},       {161, "B7="},
    {162, "B8="},   {163, "B9="},    {230, "BP="},    {231, "BA="},   {232, "BL="},       {168, "B00"},
    {240, "UI"},    {241, "UR"},     {243, "s+"},     {244, "s-"},    {242, "sd"},        {245, "ss"},
    {181, "GV1"},   {180, "GV2"},    {182, "GV3"},    {184, "GV4"},   {183, "GV5"},       {185, "GV6"},
    {186, "GV="},   {196, "GA0"},    {188, "GA1"},    {187, "GA2"},   {189, "GA3"},       {191, "GA4"},
    {190, "GA5"},   {192, "GA6"},    {193, "GA7"},    {195, "GA8"},   {194, "GA="},       {127, "DR"},
    {128, "DM"},    {129, "DT"},     {130, "DA"},     {131, "DP"},    {132, "DV"},        {133, "DN"},
    {134, "DF"},    {135, "DB"},     {136, "DE"},     {137, "DS"},    {138, "DX"},        {220, "DK"},
    {221, "DL"},    {222, "DG"},     {223, "DU"},     {224, "DD"},    {225, "DI"},        {140, "D="},
    {400, "g+"},    {401, "g-"},     {407, "gt+"},    {406, "gt-"},   {405, "gd+"},       {404, "gd-"},
    {421, "gd1"},   {422, "gd2"},    {423, "gd3"},    {424, "gd4"},   {425, "gd5"},       {426, "gd6"},
    {418, "gf0"},   {416, "gf+"},    {417, "gf-"},    {410, "gr0"},   {411, "gr1"},       {412, "gr2"},
    {413, "gp0"},   {414, "gp1"},    {415, "gp2"},    {510, "ra"},    {511, "rf"},        {515, "rf1"},
    {516, "rf2"},   {512, "rc"},     {513, "rt+"},    {514, "rt-"},   {517, "rp+"},       {518, "rp-"},
    {519, "rf+"},   {520, "rf-"},    {501, "rs1"},    {502, "rs2"},   {503, "rs3"},       {504, "rs4"},
    {505, "rs5"},   {506, "rs6"},    {700, "t+"},     {701, "t-"},    {707, "tt+"},       {706, "tt-"},
    {713, "tp"},    {704, "ts"},     {716, "tf+"},    {717, "tf-"},   {804, "CLIMATE"},   {800, "L+"},
    {801, "L-"},    {821, "LS+"},    {820, "LS-"},    {832, "LD+"},   {834, "LD-"},       {835, "LF+"},
    {836, "LF-"},   {830, "LA+"},    {831, "LA-"},    {837, "LW+"},   {838, "LW-"},       {839, "LC+"},
    {840, "LC-"},   {841, "LH+"},    {842, "LH-"},    {810, "LA0"},   {811, "LA1"},       {812, "LA2"},
    {813, "LA3"},   {814, "LA4"},    {815, "LA5"},    {600, "k-"},    {601, "kc"},        {602, "kh"},
    {603, "km"},    {604, "ku"},     {605, "kd"},     {606, "kl"},    {607, "kr"},        {611, "ko"},
    {610, "ke"},    {609, "ka"},     {608, "kn"},     {49, "ST+"},    {50, "ST-"},        {176, "a-"},
    {175, "a+"},    {262, "ac"},     {263, "aw"},     {1101, "am+"},  {1102, "am-"},
};
// A row added or removed needs this count changed with it, so a row lost in an edit stops the
// build.
static_assert(std::size(kTable) == 239);

// snprintf returns the length the full text needs, not what fitted, so a format must stay below 32
// characters for the string to end inside the buffer. Arguments a format does not name are
// ignored, and a negative result gives an empty string.
std::string Format(const char* format, unsigned a, unsigned b = 0, unsigned c = 0) {
  std::array<char, 32> buffer{};
  const int n = std::snprintf(buffer.data(), buffer.size(), format, a, b, c);
  return std::string(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Both ends are included, which is why callers pass the next base minus one.
bool InRange(DWORD code, DWORD first, DWORD last) { return code >= first && code <= last; }

}  // namespace

std::span<const McuKeyword> McuKeywordTable() { return kTable; }

CMcuKeywordMap::CMcuKeywordMap() {
  byKeyword_.reserve(std::size(kTable));
  byCode_.reserve(std::size(kTable));
  for (const McuKeyword& row : kTable) {
    // emplace keeps the entry already there, so if a keyword or code stood in two rows, the
    // earlier row would win in that direction.
    byKeyword_.emplace(row.keyword, row.code);
    byCode_.emplace(row.code, row.keyword);
  }
}

// Zero doubles as "not found", so no row may use code 0: HandleMcuLine drops a line that yields
// it.
DWORD CMcuKeywordMap::CodeOf(std::string_view keyword) const {
  const auto it = byKeyword_.find(keyword);
  return it == byKeyword_.end() ? 0 : it->second;
}

std::optional<std::string_view> CMcuKeywordMap::KeywordOf(DWORD code) const {
  const auto it = byCode_.find(code);
  if (it == byCode_.end()) return std::nullopt;
  return it->second;
}

const CMcuKeywordMap& CMcuKeywordMap::Instance() {
  // A local static is initialised once even when threads race to the first call, and the map is
  // const afterwards, so the reader thread and senders look things up without a lock.
  static const CMcuKeywordMap map;
  return map;
}

// Gives the text without '$' or line end, or nothing for a code that has no text, which
// SendMcuCode answers with 0. A code inside one of the ranges is settled there and never reaches
// the table.
std::optional<std::string> McuCodeToText(DWORD code) {
  if (InRange(code, CORE_CMD_AM_FREQ_BASE, CORE_CMD_AM_SEEK_BASE - 1)) {
    // Padded to five digits: the base plus 1530 becomes "A01530", the same number the parser reads
    // back from "$A01530". Codes from the seek base upwards are not taken by this range.
    return Format("A%05u", code - CORE_CMD_AM_FREQ_BASE);
  }
  if (InRange(code, CORE_CMD_FM_FREQ_BASE, CORE_CMD_FM_SEEK_BASE - 1)) {
    return Format("F%05u", code - CORE_CMD_FM_FREQ_BASE);
  }
  // The last offset belongs to the range, so this gives "ry00" to "ry32" and the next line "p00"
  // to "p20".
  if (InRange(code, CORE_CMD_PTY_BASE, CORE_CMD_PTY_BASE + 32)) return Format("ry%02u", code - CORE_CMD_PTY_BASE);
  if (InRange(code, CORE_CMD_P_BASE, CORE_CMD_P_BASE + 20)) return Format("p%02u", code - CORE_CMD_P_BASE);
  if (InRange(code, CORE_CMD_D_TRIPLE_BASE, CORE_CMD_D_TRIPLE_LAST)) {
    // The offset packs three bytes, the first written in decimal and the others in hexadecimal:
    // 0x0C1A0B is split into 12, 0x1A and 0x0B and gives "d121A0B".
    const DWORD fields = code - CORE_CMD_D_TRIPLE_BASE;
    return Format("d%02u%02X%02X", (fields >> 16) & 0xFF, (fields >> 8) & 0xFF, fields & 0xFF);
  }
  // 240 has a row in the table ("UI"), so without this test it would be sent. The other direction
  // still works: "UI" from the MCU gives 240.
  if (code == 240 || code == CORE_CMD_USB_REMOVED) return std::nullopt;
  if (const auto keyword = CMcuKeywordMap::Instance().KeywordOf(code)) return std::string(*keyword);
  return std::nullopt;
}

}  // namespace vemo::mcu
