// CSystemPage: skin and language, the navigation program, calibration and upgrade, the version
// lines, and two hidden service buttons.
#pragma once

#include <confiva/confiva_host.h>
#include <confiva/system_settings.h>
#include <gui/cool_button.h>
#include <gui/cool_static.h>
#include <mfc/combobox.h>
#include <mfc/gdiobj.h>

#include "confiva_page.h"

#include <array>
#include <string>

// Holds the system page's controls and the texts it paints itself. The navigation path, version
// lines and serial text are plain strings drawn in DrawPage, so changing one needs an Invalidate
// to show. OnInitDialog fills them, and the list handlers pass choices on to the skins and the
// host.
class CSystemPage : public CConfivaPage {
 public:
  explicit CSystemPage(vemo::confiva::IConfivaHost& host);
  ~CSystemPage() override;

  BOOL OnInitDialog() override;
  void LoadSkin() override;

  const std::wstring& NavigatorPath() const { return m_strNavigator; }
  const std::wstring& SerialText() const { return m_strSerial; }
  const std::wstring& McuText() const { return m_strMcu; }
  const std::wstring& OsText() const { return m_strOs; }

  // The window titles of the outside programs the page raises instead of starting them twice.
  static constexpr const wchar_t* kUpgradeTitle = L"System Update";
  // Must equal the other program's window title exactly, or a second copy is started.
  static constexpr const wchar_t* kSerialDebugTitle = L"Serial debug tool";
  static constexpr const wchar_t* kSerialDebugProgram = L"\\Hard Disk\\DebugTool\\SerialDebug";

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void DrawPage(CDC& dc) override;
  void OnUpgrade();
  void OnCalibrate();
  void OnBrowse();
  void OnTrace();
  void OnSerialDebug();
  void OnSkinChanged();
  void OnLanguageChanged();

 private:
  void FillLanguageList();
  void FillSkinList();
  std::wstring NavigatorIniPath() const;

  // Held by reference, so the host must outlive the page.
  vemo::confiva::IConfivaHost& host_;
  vemo::confiva::PressCounter m_SerialPresses;
  // Declared before the controls that use it, so it is destroyed after them.
  CFont m_Font;
  std::array<CCoolStatic, 3> m_Labels;
  CComboBox m_LanguageList;
  CComboBox m_SkinList;
  CCoolButton m_btnUpgrade, m_btnCalibrate, m_btnSerial, m_btnBrowse, m_btnTrace;
  std::wstring m_strNavigator;
  std::wstring m_strMcu;
  std::wstring m_strOs;
  std::wstring m_strSerial;
  // White only until LoadSkin sets the skin's colours.
  COLORREF m_crVersion = RGB(255, 255, 255);
  COLORREF m_crPath = RGB(255, 255, 255);
};
