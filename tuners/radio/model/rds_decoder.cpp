// RDS group decoding. Texts are converted from the system's 8-bit code page only when their bytes
// changed, so a station repeating the same name and text costs a comparison per group.
#include "radio/rds_decoder.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <base/strings.h>

namespace {

const std::array<std::wstring, 32> kPtyNames = {
    L"None",          L"News",           L"Current Affairs",  L"Information",     L"Sport",
    L"Educatioin",    L"Drama",          L"Cultures",         L"Science",         L"Varied Speech",
    L"Pop Music",     L"Rock Music",     L"Easy Listening",   L"Light Music M",   L"Serious Classics",
    L"Other Music",   L"Weather & Metr", L"Finance",          L"Children's Prog", L"Social Affairs",
    L"Religion",      L"Phone In",       L"Travel & Touring", L"Leisure & Hobby", L"Jazz Music",
    L"Country Music", L"National Music", L"Oldies Music",     L"Folk Music",      L"Documentary",
    L"Alarm Test",    L"Alarm-Alarm!",
};

// The bytes up to the first zero, as text of the 8-bit code page.
template <std::size_t N>
std::wstring ToText(const std::array<std::uint8_t, N>& bytes) {
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  const std::size_t length = ::strnlen(begin, N);
  return vemo::AnsiToWide(std::string_view(begin, length));
}

}  // namespace

const std::wstring& CRdsDecoder::PtyName(int pty) { return kPtyNames[static_cast<std::size_t>(pty & 31)]; }

const std::wstring& CRdsDecoder::PtyText() const {
  static const std::wstring kNone;
  return ptyKnown_ ? PtyName(pty_) : kNone;
}

void CRdsDecoder::Clear() {
  ps_.clear();
  rt_.clear();
  pi_ = groupType_ = pty_ = segment_ = 0;
  versionB_ = tp_ = ta_ = ms_ = di_ = false;
  ptyKnown_ = false;
  psBuffer_.fill(0);
  psNext_ = 0;
  psValid_ = false;
  // A text that arrives with gaps shows spaces in them.
  rtBuffer_.fill(' ');
  rtFlag_ = -1;
  rtSegment_ = 0;
  rtValid_ = false;
  af_.fill(0);
  afFlag_.fill(0);
  afPosition_ = afAnnounced_ = 0;
  eonTp_ = eonTa_ = false;
  eonPs_.fill(' ');
  eonPsNext_ = 0;
  for (auto& pair : eonPending_) pair.fill(0);
  for (auto& pair : eonFreq_) pair.fill(0);
  eonFreqNext_ = 0;
}

int CRdsDecoder::Decode(const std::uint8_t g[8], unsigned& changes) {
  changes = 0;
  pi_ = (g[0] << 8) | g[1];
  groupType_ = g[2] >> 4;
  versionB_ = (g[2] & 0x08) != 0;
  tp_ = (g[2] & 0x04) != 0;
  const int pty = ((g[2] & 0x03) << 3) | (g[3] >> 5);
  if (pty != pty_ || !ptyKnown_) {
    pty_ = pty;
    ptyKnown_ = true;
    changes |= kShownChanged;
  }

  if (groupType_ == 0) {
    ta_ = (g[3] & 0x10) != 0;
    ms_ = (g[3] & 0x08) != 0;
    di_ = (g[3] & 0x04) != 0;
    segment_ = g[3] & 0x03;
    if (AssemblePs(g)) {
      changes |= kPsComplete;
      if (!psValid_ || psShown_ != psBuffer_) {
        psShown_ = psBuffer_;
        psValid_ = true;
        std::wstring ps = ToText(psBuffer_);
        if (ps != ps_) {
          ps_ = std::move(ps);
          changes |= kShownChanged;
        }
      }
    }
  }
  if (!versionB_) {
    if (groupType_ == 0) {
      DecodeAf(g[4], g[5]);
    } else if (groupType_ == 2) {
      if (AssembleRt(g))
        changes |= kRtDone | kShownChanged;
      else
        changes |= kRtDone;
    } else if (groupType_ == 14) {
      DecodeEon(g);
    }
  } else if (groupType_ == 2) {
    if (AssembleRt(g))
      changes |= kRtDone | kShownChanged;
    else
      changes |= kRtDone;
  }
  return groupType_;
}

bool CRdsDecoder::AssemblePs(const std::uint8_t* g) {
  // A name forms only from segments 0, 1, 2, 3 in that order; anything else starts over.
  if (segment_ != psNext_) {
    psNext_ = 0;
    return false;
  }
  psBuffer_[static_cast<std::size_t>(2 * segment_)] = g[6];
  psBuffer_[static_cast<std::size_t>(2 * segment_ + 1)] = g[7];
  if (segment_ < 3) {
    ++psNext_;
    return false;
  }
  psNext_ = 0;
  return true;
}

// Places the group's characters and makes the live text anew; true when the text changed.
bool CRdsDecoder::AssembleRt(const std::uint8_t* g) {
  const int flag = (g[3] >> 4) & 1;
  if (flag != rtFlag_) {
    rtFlag_ = flag;
    rtBuffer_.fill(' ');
  }
  rtSegment_ = g[3] & 0x0F;
  if (!versionB_) {
    std::memcpy(&rtBuffer_[static_cast<std::size_t>(4 * rtSegment_)], g + 4, 4);
  } else {
    std::memcpy(&rtBuffer_[static_cast<std::size_t>(2 * rtSegment_)], g + 6, 2);
  }
  if (rtValid_ && rtShown_ == rtBuffer_) return false;
  rtShown_ = rtBuffer_;
  rtValid_ = true;
  std::wstring text = ToText(rtBuffer_);
  // A carriage return ends the text: what lies after it is padding or left from an earlier text.
  if (const std::size_t end = text.find(L'\r'); end != std::wstring::npos) text.erase(end);
  text.erase(0, std::min(text.find_first_not_of(L' '), text.size()));
  if (text == rt_) return false;
  rt_ = std::move(text);
  return true;
}

void CRdsDecoder::AddAf(std::uint8_t code, bool afterMarker) {
  // The list is full until the next count code starts it again: further entries are dropped.
  if (afPosition_ >= kAfEntries) return;
  af_[static_cast<std::size_t>(afPosition_)] = code;
  afFlag_[static_cast<std::size_t>(afPosition_)] = afterMarker ? 1 : 0;
  ++afPosition_;
}

void CRdsDecoder::DecodeAf(std::uint8_t c1, std::uint8_t c2) {
  if (c1 >= 225 && c1 <= 249) {
    afPosition_ = 0;
    afAnnounced_ = c1 - 224;
  } else if (c1 == 250) {
    AddAf(c2, true);
  } else if (c1 >= 1 && c1 <= 204) {
    AddAf(c1, false);
    if (c2 >= 1 && c2 <= 204) AddAf(c2, false);
  } else if (c1 == 205) {
    if (c2 >= 1 && c2 <= 204) AddAf(c2, false);
  }
}

void CRdsDecoder::DecodeEon(const std::uint8_t* g) {
  eonTp_ = (g[3] & 0x10) != 0;
  const int variant = g[3] & 0x0F;
  if (variant <= 3) {
    if (variant != eonPsNext_) return;
    eonPs_[static_cast<std::size_t>(2 * variant)] = g[4];
    eonPs_[static_cast<std::size_t>(2 * variant + 1)] = g[5];
    eonPsNext_ = variant == 3 ? 0 : variant + 1;
  } else if (variant <= 7) {
    const int pair = variant - 4;
    if (pair != eonFreqNext_) return;
    eonPending_[static_cast<std::size_t>(pair)] = {g[4], g[5]};
    if (pair == kEonPairs - 1) {
      eonFreq_ = eonPending_;
      eonFreqNext_ = 0;
    } else {
      eonFreqNext_ = pair + 1;
    }
  } else if (variant == 13) {
    eonTa_ = (g[5] & 0x01) != 0;
  }
}
