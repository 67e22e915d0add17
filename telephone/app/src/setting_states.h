// The phone's settings screens: tones and silence, wallpaper, colours and the module's version.
#pragma once

#include "state.h"

class CStateSetting final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SETTING"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
};

// The first row opens the ring tone list, the second switches silence on or off in place.
class CStateSettingTone final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SETTING_TONE"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;
};

// One list serves both kinds of tone, and each selected tone is played. Whoever enters must set
// `sms` first, because OnEnter loads the list by it.
class CStateSettingToneList final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SETTING_TONE_LIST"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;

  int sms = 0;  // 0 ring tones, 1 message tones

 private:
  void PlaySelected();
};

// Moving through the list loads each picture as a preview. OnLeave reloads the one in the
// settings, so only a choice made with the left key remains.
class CStateSettingWallpaper final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SETTING_WALLPAPER"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;
};

class CStateSettingColor final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SETTING_COLOR"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;

  // The scheme of the selected row; it reaches the settings only through the left key.
  int previewed = 0;
};

class CStateSettingSysInfo final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SETTING_SYSINFO"; }
  void OnEnter() override { Draw(); }
  void OnEvent() override;
  void Draw() override;
};
