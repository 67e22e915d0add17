// The storage overview page: which storage is shown, its figures, and the bars drawn from them.
// Sizes are in KB and held in 64 bits, so disks far beyond 4 GB keep their true proportions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <mfc/dc.h>
#include <skins/vemo_skins.h>

namespace vemo::file {

// "3.00 GB", "12.50 MB", "900 KB".
std::wstring FormatSizeKb(std::uint64_t kb);

// One bar: where its filled part ends (exclusive) and the percentage written over it. A total of 0
// counts as 1; a value above the total fills the whole bar.
struct BarMeasure {
  int filledRight = 0;  // x; equal to the bar's left edge when nothing is filled
  int percent = 0;
};
BarMeasure MeasureBar(std::uint64_t valueKb, std::uint64_t totalKb);

// The storage the overview describes for a disk: its root folder and its name, or nothing for a
// disk the overview does not know.
struct StorageOfDisk {
  std::wstring root;
  std::wstring name;
};
// internalRoot: the internal storage's root; usbCount and sdCount: how many disks are present.
std::optional<StorageOfDisk> DescribeStorage(int disk, const std::wstring& internalRoot, int usbCount, int sdCount);
// The internal storage's root: the audio folder cut before its second backslash ("\NAND Flash").
std::wstring InternalRootOf(const std::wstring& audioFolder);

// Everything one overview shows.
struct OverviewFacts {
  std::wstring heading;  // text 121 already filled in
  std::uint64_t totalKb = 0;
  std::uint64_t freeKb = 0;
  bool internal = false;
  std::wstring folderLabels[4];
  std::uint64_t folderKb[4] = {};
  std::wstring usedLabel;
};

// Draws the overview into the screen's surface: the list area gets the background back, then the
// heading and the bars. background holds the screen's still picture at the same coordinates.
void DrawStorageOverview(CDC& dc, CDC& background, CFont& font, const OverviewFacts& facts, const SKIN_INFO& skin);

}  // namespace vemo::file
