// The skin library's state in one process: which skin, language and zone are selected, the
// loaded colour words, the image index of the skin folder and the text tables.
//
// The selection lives in Core's parameter store (selected_skin, language, time_zone), which all
// processes share; time_zone holds -1 until the user applies a zone, and local time then follows
// the host's zone: every call first compares the stored selection with what is loaded, so a
// change made by another program takes effect here at the next call.
#pragma once

#include <skins/vemo_skins.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <skins/skin_store.h>
#include <skins/string_table.h>

namespace vemo::skins {

// What the library needs from the rest of the system: the store of its selection, and the clock.
class SkinHost : public SkinStore {
 public:
  // Makes local time follow the zone, or the host's zone for the empty id; false when the zone
  // database lacks it.
  virtual bool ApplyTimeZone(const std::string& ianaId) = 0;
  // The host's zone as the C library sees it (TZ, else /etc/localtime) and its offset from UTC now
  // in minutes: what local time follows while no zone is applied.
  virtual std::string HostTimeZone() = 0;
  virtual int HostUtcOffsetMinutes() = 0;
  // A zone's offset from UTC now in minutes, or nothing for a zone the database does not know.
  virtual std::optional<int> UtcOffsetMinutes(std::string_view ianaId) = 0;
  // Changes whenever another store is given: its selection and home folder may differ from what
  // was loaded under the one before.
  virtual unsigned StoreGeneration() { return 0; }
};

inline constexpr const wchar_t* kSelectedSkinParam = L"selected_skin";
inline constexpr const wchar_t* kLanguageParam = L"language";
inline constexpr const wchar_t* kTimeZoneParam = L"time_zone";

class SkinLibrary {
 public:
  explicit SkinLibrary(SkinHost& host);

  void Init();
  const SKIN_INFO* GetSkinInfo();
  // The file of the named image in the current skin, or nullopt.
  std::optional<std::filesystem::path> FindImage(std::wstring_view name);
  const wchar_t* GetString(int id);
  const wchar_t* GetFormatString(int id, std::string_view conversions);
  VEMO_LANG GetLanguage();
  void SetLanguage(int language);
  // The 0-based index of the loaded skin.
  int GetSkin();
  void SetSkin(int index);
  // The zone the user applied; without one, the entry that matches the host's zone (or -1).
  int GetTimeZoneIndex();
  void SetTimeZone(int index);

 private:
  struct LoadedSkin {
    int number = 0;                                        // folder name, index + 1
    std::map<std::wstring, std::filesystem::path> images;  // by upper-case name
  };

  // Brings what is loaded in line with the parameter store. Caller holds mutex_. Texts are asked
  // for on every repaint, so they check only the language at each call and the skin and zone
  // at most once a second; every other call checks everything.
  enum class Sync { All, TextsOnly };
  void SyncLocked(Sync sync = Sync::All);
  void LoadSkinLocked(int number);
  void ForgetLoadedLocked();
  const StringTable* TableLocked(int language);
  std::optional<std::filesystem::path> SkinFolder(int number);

  SkinHost& host_;
  std::mutex mutex_;
  SKIN_INFO info_;
  LoadedSkin skin_;
  int language_ = -1;
  int zone_ = kZoneNotRead;
  static constexpr int kZoneNotRead = -2;
  unsigned storeGeneration_ = 0;
  std::filesystem::path root_;
  std::chrono::steady_clock::time_point lastFullSync_{};
  // Tables are loaded once and kept for the life of the process: callers hold on to the texts.
  std::map<int, std::unique_ptr<const StringTable>> tables_;
  // Plain formats by their conversions, kept like the tables.
  std::map<std::string, std::wstring, std::less<>> fallbackFormats_;
};

}  // namespace vemo::skins
