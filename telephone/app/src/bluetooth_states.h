// The Bluetooth screens: the menu, visible for pairing, reconnecting, the paired phones and what to
// do with one, a phone book pushed by the phone, and the unit's name.
#pragma once

#include "state.h"

class CStateBluetooth final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_BLUETOOTH"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
};

class CStateConnectable final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CONNECTABLE"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;
  // Called from outside the event path when pairing begins; it redraws at once, so it suits only
  // the time this screen is up.
  void OnPairing();

  // Picks which of two texts Draw shows; false again on every entry.
  bool pairing = false;
};

class CStateConnecting final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CONNECTING"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;

  // Whether a phone was connected when the screen was entered, not whether one is now.
  bool connected = false;
};

class CStateBluetoothDevice final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_BLUETOOTH_DEVICE"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
};

class CStateBluetoothDeviceOptions final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_BLUETOOTH_DEVICE_OPTIONS"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;

  // Index into the engine's paired list, set by the list screen before it switches here.
  int slot = -1;
  int action = -1;  // 0 disconnect, 1 connect, 2 forget

 private:
  void DrawAction();
  // Compares `slot` with the connected slot anew on each call, so label and action follow the
  // connection.
  bool IsConnectedPhone();
};

class CStateBluetoothRecvPb final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_BLUETOOTH_RECV_PB"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;
  void OnEntryReceived();
  void OnDisconnected();

  int phase = 1;  // 1 waiting, 2 receiving, 3 stopped
  // The phone connected on entry, to be connected again on leaving; -1 when there was none.
  int slot = -1;
  // Entries since this screen was entered, shown in phase 2.
  int received = 0;
};
