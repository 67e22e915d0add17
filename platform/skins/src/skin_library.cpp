/*
 * Keeps the loaded skin, language and zone in step with the host's parameters and serves images,
 * colours and texts from them. Calls that read take mutex_ and run SyncLocked first, which loads
 * whatever differs from last time; text calls look only at the store and language while a full
 * sync is under a second old. SetLanguage and SetSkin store the parameter under the lock and
 * broadcast after releasing it. Text pointers handed out point into tables and fallback formats
 * that nothing here removes.
 */
#include "skin_library.h"

#include <base/strings.h>
#include <base/vpath.h>

#include <cwctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "colour_words.h"
#include "time_zones.h"

namespace vemo::skins {
namespace {

namespace fs = std::filesystem;

// Applied both to file stems when indexing and to the name asked for, so "close" finds Close.png.
std::wstring Upper(std::wstring_view text) {
  std::wstring upper(text);
  for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  return upper;
}

// Image names are plain words; anything that could reach outside the skin folder is refused.
bool IsPlainImageName(std::wstring_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const wchar_t c : name) {
    // A dot is not in the set, so "close.png" is refused and names come without their extension.
    const bool ok = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_' ||
                    c == L'-' || c == L' ';
    if (!ok) return false;
  }
  return true;
}

// The images of a skin folder by upper-case name; PNG wins over BMP when a skin has both.
std::map<std::wstring, fs::path> IndexImages(const fs::path& folder) {
  std::map<std::wstring, fs::path> images;
  std::error_code error;
  // A folder that cannot be opened gives an empty map; an error on the way ends the walk and keeps
  // what was found.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::wstring extension = Upper(it->path().extension().wstring());
    if (extension != L".PNG" && extension != L".BMP") continue;
    const std::wstring name = Upper(it->path().stem().wstring());
    const auto [slot, inserted] = images.emplace(name, it->path());
    // Together with emplace keeping the first entry, this makes PNG win in whichever order the
    // folder lists the two.
    if (!inserted && extension == L".PNG") slot->second = it->path();
  }
  return images;
}

std::optional<std::string> ReadSmallFile(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  // A file over 1 MiB counts as unreadable, which leaves the skin's colours white.
  if (error || size > (1u << 20)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A format holding just the given conversions, for when no text of the skin can be trusted.
std::optional<std::wstring> PlainFormat(std::string_view conversions) {
  std::wstring format;
  std::string piece;
  // Modifiers collect in piece until a letter completes them: "lds" becomes "%ld %s". An unknown
  // letter or a modifier left over at the end gives nullopt.
  for (const char c : conversions) {
    piece += c;
    if (std::string_view("hlLjzt").find(c) != std::string_view::npos) continue;
    if (std::string_view("diouxXcsfFeEgGaA").find(c) == std::string_view::npos) return std::nullopt;
    if (!format.empty()) format += L' ';
    format += L'%';
    format += Utf8ToWide(piece);
    piece.clear();
  }
  if (!piece.empty()) return std::nullopt;
  return format;
}

}  // namespace

SkinLibrary::SkinLibrary(SkinHost& host) : host_(host), info_(WhiteSkinInfo()) {}

std::optional<fs::path> SkinLibrary::SkinFolder(int number) {
  if (number < 1) return std::nullopt;
  const auto folder = ResolveVirtualPath(host_.HomePath() + L"\\Skins\\" + std::to_wstring(number));
  std::error_code error;
  if (!folder || !fs::is_directory(*folder, error)) return std::nullopt;
  return folder;
}

void SkinLibrary::LoadSkinLocked(int number) {
  // The number asked for is kept even when skin 1 stands in, so SyncLocked sees no difference and
  // does not load again at every call.
  skin_ = LoadedSkin{number, {}};
  // A selection whose folder has gone falls back to the first skin, so screens stay usable.
  auto folder = SkinFolder(number);
  if (!folder) folder = SkinFolder(1);
  if (!folder) {
    info_ = WhiteSkinInfo();
    return;
  }
  // Names inside the skin folder match in any case, as every component of a virtual path.
  const auto virtualFolder = HostToVirtualPath(*folder);
  const auto colourFile = virtualFolder ? ResolveVirtualPath(*virtualFolder + L"\\colours.txt") : std::nullopt;
  const auto colours = colourFile ? ReadSmallFile(*colourFile) : std::nullopt;
  // Assigned in place, so a pointer from GetSkinInfo stays good and shows the new words.
  info_ = colours ? ParseColourWords(*colours) : WhiteSkinInfo();
  const auto imageFolder = virtualFolder ? ResolveVirtualPath(*virtualFolder + L"\\images") : std::nullopt;
  if (imageFolder) skin_.images = IndexImages(*imageFolder);
}

const StringTable* SkinLibrary::TableLocked(int language) {
  auto found = tables_.find(language);
  if (found == tables_.end()) {
    // A table that cannot be loaded is stored as null, so its file is not tried again at every
    // call.
    std::unique_ptr<const StringTable> table;
    const auto path = ResolveVirtualPath(host_.HomePath() + L"\\Strings\\" + std::to_wstring(language) + L".txt");
    if (path) {
      if (auto loaded = StringTable::Load(path->string()))
        table = std::make_unique<const StringTable>(std::move(*loaded));
    }
    found = tables_.emplace(language, std::move(table)).first;
  }
  return found->second.get();
}

// Needs mutex_ held. The store is checked first because all parameters below are read from it.
void SkinLibrary::SyncLocked(Sync sync) {
  // Another store may hold another selection under another home: nothing loaded from the one
  // before is kept, bar the text tables that callers still hold.
  if (const unsigned generation = host_.StoreGeneration(); generation != storeGeneration_) {
    storeGeneration_ = generation;
    ForgetLoadedLocked();
  }
  const int language = host_.GetIntParam(kLanguageParam, VEMO_LANG_ENGLISH);
  // A stored value outside 0..22 counts as English, so language_ can be used unchecked elsewhere.
  language_ = language >= 0 && language < VEMO_LANG_COUNT ? language : VEMO_LANG_ENGLISH;
  const auto now = std::chrono::steady_clock::now();
  // Spares text calls, made at every repaint, the checks of root, skin and zone; the language
  // above is still read each time.
  if (sync == Sync::TextsOnly && now - lastFullSync_ < std::chrono::seconds(1)) return;
  lastFullSync_ = now;
  // The skin's files are indexed by their place on the host: another root holds other files.
  if (auto root = VirtualRoot(); root != root_) {
    root_ = std::move(root);
    skin_ = LoadedSkin{};
  }
  const int number = host_.GetIntParam(kSelectedSkinParam, 1);
  if (number != skin_.number) LoadSkinLocked(number);
  const int zone = host_.GetIntParam(kTimeZoneParam, kHostTimeZone);
  // The process clock is touched only when the stored zone differs from the last one seen.
  if (zone != zone_) {
    zone_ = zone;
    const auto zones = TimeZones();
    // Anything but a zone of the list (the stored "none" among them) leaves local time to the host.
    const bool listed = zone >= 0 && zone < static_cast<int>(zones.size());
    host_.ApplyTimeZone(listed ? std::string(zones[zone].ianaId) : std::string());
  }
}

void SkinLibrary::ForgetLoadedLocked() {
  skin_ = LoadedSkin{};
  zone_ = kZoneNotRead;
  // Without this, a text call that notices a new store could stop at the one-second check and
  // leave the skin and zone for later.
  lastFullSync_ = {};
}

void SkinLibrary::Init() {
  std::lock_guard lock(mutex_);
  SyncLocked();
  // Reads the text file now instead of at the first GetString; English is still loaded on demand
  // when it has to fill in.
  TableLocked(language_);
}

const SKIN_INFO* SkinLibrary::GetSkinInfo() {
  std::lock_guard lock(mutex_);
  SyncLocked();
  return &info_;
}

std::optional<fs::path> SkinLibrary::FindImage(std::wstring_view name) {
  if (!IsPlainImageName(name)) return std::nullopt;
  std::lock_guard lock(mutex_);
  SyncLocked();
  const auto found = skin_.images.find(Upper(name));
  if (found == skin_.images.end()) return std::nullopt;
  return found->second;
}

const wchar_t* SkinLibrary::GetString(int id) {
  std::lock_guard lock(mutex_);
  SyncLocked(Sync::TextsOnly);
  // With French selected, an id missing from 3.txt is looked up in 0.txt, and then gives the empty
  // text.
  for (const int language : {language_, static_cast<int>(VEMO_LANG_ENGLISH)}) {
    if (const StringTable* table = TableLocked(language)) {
      if (const wchar_t* text = table->Find(id)) return text;
    }
  }
  return L"";
}

const wchar_t* SkinLibrary::GetFormatString(int id, std::string_view conversions) {
  std::lock_guard lock(mutex_);
  SyncLocked(Sync::TextsOnly);
  for (const int language : {language_, static_cast<int>(VEMO_LANG_ENGLISH)}) {
    const StringTable* table = TableLocked(language);
    const wchar_t* text = table ? table->Find(id) : nullptr;
    // Asked for "sd", a translation with "%d %s" yields "ds" and is passed over. A format that
    // PrintfConversions refuses is nullopt, which equals no string.
    if (text && PrintfConversions(text) == conversions) return text;
  }
  // Kept in a member so that the pointer outlives the call. Conversions that PlainFormat refuses
  // give an empty format, which reads no arguments.
  auto found = fallbackFormats_.find(conversions);
  if (found == fallbackFormats_.end())
    found = fallbackFormats_.emplace(std::string(conversions), PlainFormat(conversions).value_or(L"")).first;
  return found->second.c_str();
}

VEMO_LANG SkinLibrary::GetLanguage() {
  std::lock_guard lock(mutex_);
  SyncLocked();
  return static_cast<VEMO_LANG>(language_);
}

void SkinLibrary::SetLanguage(int language) {
  if (language < 0 || language >= VEMO_LANG_COUNT) return;
  {
    std::lock_guard lock(mutex_);
    host_.SetIntParam(kLanguageParam, language);
    SyncLocked();
  }
  // Sent with mutex_ released: a call into the library made while the message is delivered would
  // otherwise wait on this lock.
  host_.BroadcastSkinChanged();
}

int SkinLibrary::GetSkin() {
  std::lock_guard lock(mutex_);
  SyncLocked();
  return skin_.number - 1;
}

void SkinLibrary::SetSkin(int index) {
  // The highest index, 998, stands for folder 999.
  if (index < 0 || index >= 999) return;
  {
    std::lock_guard lock(mutex_);
    // Checked before storing, so a missing folder leaves the parameter alone and sends no message.
    if (!SkinFolder(index + 1)) return;
    host_.SetIntParam(kSelectedSkinParam, index + 1);
    SyncLocked();
  }
  host_.BroadcastSkinChanged();
}

int SkinLibrary::GetTimeZoneIndex() {
  std::lock_guard lock(mutex_);
  SyncLocked();
  const int count = static_cast<int>(TimeZones().size());
  // Any other value means the user's choice is not in the list, and the host's zone is matched
  // instead.
  if (zone_ >= 0 && zone_ < count) return zone_;
  return MatchTimeZone(host_.HostTimeZone(), host_.HostUtcOffsetMinutes(),
                       [this](std::string_view id) { return host_.UtcOffsetMinutes(id); });
}

void SkinLibrary::SetTimeZone(int index) {
  const auto zones = TimeZones();
  if (index < 0 || index >= static_cast<int>(zones.size())) return;
  std::lock_guard lock(mutex_);
  // Applied before it is stored, so a zone the clock refuses leaves the parameter and zone_ as
  // they were.
  if (!host_.ApplyTimeZone(std::string(zones[index].ianaId))) return;
  host_.SetIntParam(kTimeZoneParam, index);
  // Recorded so that the next SyncLocked finds no change and does not apply the zone again.
  zone_ = index;
}

}  // namespace vemo::skins
