/*
 * Turns sizes in KB into texts and bar lengths and draws the storage overview from them.
 * DrawStorageOverview restores the background, writes the heading and calls DrawBar for the used
 * space and, on the internal storage, for the four folders. DrawBar takes its length from
 * MeasureBar and its figure from FormatSizeKb. The bars share one total as their scale, so their
 * lengths can be compared. DescribeStorage and InternalRootOf only work out roots and names and
 * draw nothing.
 */
#include "storage_overview.h"

#include <gui/draw.h>
#include <mfc/cstring.h>
#include <mfc/gdiobj.h>

#include "browser_layout.h"

namespace vemo::file {
namespace {

constexpr std::uint64_t kKbPerMb = 1024;
constexpr std::uint64_t kKbPerGb = 1024 * 1024;

// Draws one row: label, framed bar and size. The empty bar is painted over its full width first
// and the filled part over it; a value of 0 leaves it empty and without a percentage.
void DrawBar(CDC& dc, int y, const std::wstring& label, std::uint64_t valueKb, std::uint64_t totalKb,
             const SKIN_INFO& skin) {
  CRect labelBox(kBarLabelLeft, y, kBarLabelRight, y + kBarHeight);
  dc.SetTextColor(skin.crSetupList);
  DrawAutoText(dc.m_hDC, label.c_str(), &labelBox, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);

  CPen frame;
  frame.CreatePen(PS_SOLID, 1, kBarFrame);
  CBrush empty;
  empty.CreateSolidBrush(kBarEmpty);
  CPen* oldPen = dc.SelectObject(&frame);
  CBrush* oldBrush = dc.SelectObject(&empty);
  dc.Rectangle(kBarLeft, y, kBarLeft + kBarWidth, y + kBarHeight);

  const BarMeasure bar = MeasureBar(valueKb, totalKb);
  if (valueKb != 0) {
    CBrush filled;
    filled.CreateSolidBrush(kBarFilled);
    dc.SelectObject(&filled);
    dc.Rectangle(kBarLeft, y, bar.filledRight, y + kBarHeight);
    // The filled brush leaves the DC here, because it is destroyed at the end of this block while
    // the DC lives on.
    dc.SelectObject(&empty);

    // A bevel inside the filled part: light along the top and left, dark along the right and bottom.
    const int left = kBarLeft + 2, top = y + 2, right = bar.filledRight - 1, bottom = y + kBarHeight - 2;
    CPen light, shadow;
    light.CreatePen(PS_SOLID, 2, kBarLight);
    shadow.CreatePen(PS_SOLID, 2, kBarShadow);
    const POINT lit[3] = {{left, bottom}, {left, top}, {right, top}};
    const POINT shaded[3] = {{right, top}, {right, bottom}, {left, bottom}};
    dc.SelectObject(&light);
    dc.Polyline(lit, 3);
    dc.SelectObject(&shadow);
    dc.Polyline(shaded, 3);
    // Takes the shadow pen out of the DC before the block destroys it.
    dc.SelectObject(&frame);

    CString percent;
    percent.Format(L"%d %%", bar.percent);
    // The percentage is centred on the whole bar, not on its filled part, so it keeps its place
    // whatever the value.
    CRect barBox(kBarLeft, y, kBarLeft + kBarWidth, y + kBarHeight);
    dc.SetTextColor(kBarText);
    dc.DrawText(percent, &barBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);

  CRect valueBox(kBarValueLeft, y, kBarValueRight, y + kBarHeight);
  dc.SetTextColor(skin.crSetupList);
  dc.DrawText(FormatSizeKb(valueKb).c_str(), &valueBox, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

std::wstring FormatSizeKb(std::uint64_t kb) {
  CString text;
  if (kb >= kKbPerGb) {
    text.Format(L"%0.2lf GB", static_cast<double>(kb) / static_cast<double>(kKbPerGb));
  } else if (kb >= kKbPerMb) {
    text.Format(L"%0.2lf MB", static_cast<double>(kb) / static_cast<double>(kKbPerMb));
  } else {
    // The value is below 1024 here, so the cast to int loses nothing.
    text.Format(L"%d KB", static_cast<int>(kb));
  }
  return std::wstring(text.GetString());
}

// Both results round down: 2 GB used of 3 GB gives 66 percent and two thirds of kBarWidth without
// the fraction. Multiplying before dividing keeps the share from becoming 0 in integer arithmetic.
BarMeasure MeasureBar(std::uint64_t valueKb, std::uint64_t totalKb) {
  const std::uint64_t total = totalKb == 0 ? 1 : totalKb;
  const std::uint64_t value = valueKb > total ? total : valueKb;
  BarMeasure bar;
  bar.filledRight = kBarLeft + static_cast<int>(value * kBarWidth / total);
  bar.percent = static_cast<int>(value * 100 / total);
  return bar;
}

// The search skips the leading backslash; a path without a second one comes back whole.
std::wstring InternalRootOf(const std::wstring& audioFolder) {
  const auto cut = audioFolder.find(L'\\', 1);
  return cut == std::wstring::npos ? audioFolder : audioFolder.substr(0, cut);
}

// Disk 0 is the internal storage, 1 to 10 are USB disks, 21 and 22 are storage cards. The first
// disk of a kind has no number in its root, and its name gets a 1 only when the count calls for
// it. Disk 3 gives "\USB Disk3" and "USB Disk 3".
std::optional<StorageOfDisk> DescribeStorage(int disk, const std::wstring& internalRoot, int usbCount, int sdCount) {
  CString name;
  if (disk == 0) return StorageOfDisk{internalRoot, CVemoSkins::GetString(99)};
  if (disk == 1) return StorageOfDisk{L"\\USB Disk", usbCount > 1 ? L"USB Disk 1" : L"USB Disk"};
  if (disk >= 2 && disk <= 10) {
    name.Format(L"USB Disk %d", disk);
    return StorageOfDisk{L"\\USB Disk" + std::to_wstring(disk), std::wstring(name.GetString())};
  }
  if (disk == 21) return StorageOfDisk{L"\\Storage Card", sdCount == 2 ? L"Storage Card 1" : L"Storage Card"};
  if (disk == 22) {
    name.Format(L"Storage Card %d", 2);
    return StorageOfDisk{L"\\Storage Card2", std::wstring(name.GetString())};
  }
  return std::nullopt;
}

void DrawStorageOverview(CDC& dc, CDC& background, CFont& font, const OverviewFacts& facts, const SKIN_INFO& skin) {
  dc.BitBlt(kOverviewArea.left, kOverviewArea.top, kOverviewArea.Width(), kOverviewArea.Height(), &background,
            kOverviewArea.left, kOverviewArea.top, SRCCOPY);
  CFont* oldFont = dc.SelectObject(&font);
  const int oldMode = dc.SetBkMode(TRANSPARENT);

  CRect heading = kOverviewHeading.Rect();
  dc.SetTextColor(skin.crSetupLabel);
  dc.DrawText(facts.heading.c_str(), &heading, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

  // Free space is capped at the total because the subtraction is unsigned: 120 KB free of 100 KB
  // gives 0 used instead of wrapping to a huge number.
  DrawBar(dc, kBarUsedY, facts.usedLabel, facts.totalKb - std::min(facts.freeKb, facts.totalKb), facts.totalKb, skin);
  if (facts.internal) {
    for (int i = 0; i < 4; ++i)
      DrawBar(dc, kBarFolderY[i], facts.folderLabels[i], facts.folderKb[i], facts.totalKb, skin);
  }
  dc.SetBkMode(oldMode);
  dc.SelectObject(oldFont);
}

}  // namespace vemo::file
