// CRdsDecoder: turns the raw RDS groups of the tuned FM station into the programme service name
// (PS), the programme type and its name, the radio text (RT), the alternative frequencies and the
// other-network data. Pure logic: the tuner applies what changed to its current preset.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class CRdsDecoder {
 public:
  static constexpr int kPsBytes = 8;
  static constexpr int kRtBytes = 64;
  static constexpr int kAfEntries = 50;
  static constexpr int kEonPairs = 4;

  // What one group changed, as bits of Decode's `changes`.
  enum Change : unsigned {
    kPsComplete = 1u,    // all four PS segments arrived in order (the name may be the same as before)
    kRtDone = 2u,        // an RT group arrived (the text may be the same as before)
    kShownChanged = 4u,  // the live PS, PTY name or radio text is now different
  };

  CRdsDecoder() { Clear(); }

  // Decodes one group (blocks A, B, C, D, most significant byte first) and returns its type
  // (0..15).
  int Decode(const std::uint8_t group[8], unsigned& changes);
  void Clear();

  // The 32 programme type names, indexed by the code.
  static const std::wstring& PtyName(int pty);

  const std::wstring& Ps() const { return ps_; }
  const std::wstring& Rt() const { return rt_; }
  // The programme type's name; empty until a group has told it (a cleared decoder has no type, not "None").
  const std::wstring& PtyText() const;
  int Pty() const { return pty_; }
  int Pi() const { return pi_; }
  int GroupType() const { return groupType_; }
  bool VersionB() const { return versionB_; }
  bool Tp() const { return tp_; }
  bool Ta() const { return ta_; }
  bool MusicSpeech() const { return ms_; }
  bool DiBit() const { return di_; }
  int SegmentAddress() const { return segment_; }

  int AfCount() const { return afPosition_; }  // entries filled
  int AfAnnounced() const { return afAnnounced_; }
  std::uint8_t AfEntry(int i) const { return af_[static_cast<std::size_t>(i)]; }
  bool AfAfterMarker(int i) const { return afFlag_[static_cast<std::size_t>(i)] != 0; }

  bool EonTp() const { return eonTp_; }
  bool EonTa() const { return eonTa_; }
  // The other network's PS, as its 8 raw bytes (spaces where nothing arrived).
  const std::array<std::uint8_t, kPsBytes>& EonPs() const { return eonPs_; }
  // The other network's frequency pairs, once all four arrived in order.
  const std::array<std::array<std::uint8_t, 2>, kEonPairs>& EonFrequencies() const { return eonFreq_; }

 private:
  bool AssemblePs(const std::uint8_t* g);
  bool AssembleRt(const std::uint8_t* g);
  void DecodeAf(std::uint8_t c1, std::uint8_t c2);
  void AddAf(std::uint8_t code, bool afterMarker);
  void DecodeEon(const std::uint8_t* g);

  std::wstring ps_;
  std::wstring rt_;
  int pi_ = 0;
  int groupType_ = 0;
  bool versionB_ = false;
  bool tp_ = false;
  int pty_ = 0;
  bool ptyKnown_ = false;
  bool ta_ = false;
  bool ms_ = false;
  bool di_ = false;
  int segment_ = 0;

  std::array<std::uint8_t, kPsBytes> psBuffer_{};
  int psNext_ = 0;
  // The bytes the live PS was last made from: an unchanged name is not converted again.
  std::array<std::uint8_t, kPsBytes> psShown_{};
  bool psValid_ = false;

  std::array<std::uint8_t, kRtBytes> rtBuffer_{};
  int rtFlag_ = -1;
  int rtSegment_ = 0;
  std::array<std::uint8_t, kRtBytes> rtShown_{};
  bool rtValid_ = false;

  std::array<std::uint8_t, kAfEntries> af_{};
  std::array<std::uint8_t, kAfEntries> afFlag_{};
  int afPosition_ = 0;
  int afAnnounced_ = 0;

  bool eonTp_ = false;
  bool eonTa_ = false;
  std::array<std::uint8_t, kPsBytes> eonPs_{};
  int eonPsNext_ = 0;
  std::array<std::array<std::uint8_t, 2>, kEonPairs> eonPending_{};
  std::array<std::array<std::uint8_t, 2>, kEonPairs> eonFreq_{};
  int eonFreqNext_ = 0;
};
