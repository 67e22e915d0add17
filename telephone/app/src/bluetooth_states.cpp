/*
 * Draws the Bluetooth screens and turns their keys into calls on the phone engine. The states
 * share the view's row fields (count, selection, top row), so each OnEnter sets those it needs
 * before drawing, and a state that opens another fills in its `slot` or `returnState` before
 * SetState. Engine calls that take over the screen are put off with TIMER_DEFERRED, so that the
 * text announcing them is painted first. Receiving a phone book also depends on calls from
 * outside, OnDisconnected and OnEntryReceived, to move from waiting to counting.
 */
#include "bluetooth_states.h"

#include <core/vemocore.h>
#include <mfc/format.h>
#include <skins/vemo_skins.h>
#include <telephone/bt_module.h>

#include "phone_states.h"
#include "phone_view.h"

namespace {

constexpr int kDeviceNameChars = 20;

}  // namespace

// ---- The menu.

void CStateBluetooth::OnEnter() {
  view_.m_nRowCount = 5;
  view_.m_nSelectedRow = 0;
  view_.m_nTopRow = 0;
  view_.m_nVisibleRows = CPhoneView::kRows;
  // Choosing the name row opens the entry screen with this menu as the state to return to, so an
  // accepted name is picked up on the next entry here. The flag is cleared before ShowInfo, which
  // also returns here; left set, it would store the name and show the message again each time.
  CStateEditText& entry = *view_.States().deviceNameEntry();
  if (entry.accepted) {
    entry.accepted = 0;
    if (CBtModule* module = view_.Engine().GetLink().GetModule()) module->SetName(entry.text);
    // The size is given as two bytes a character with the terminator counted: a name of 5
    // characters gives 12.
    CVemoCore::SetParam(L"bt_name", PARAM_STRING, entry.text.c_str(), static_cast<int>((entry.text.size() + 1) * 2));
    CVemoCore::SaveParams();
    ShowInfo(view_, Text(299), INFO_TIMED, this);
    return;
  }
  Draw();
}

void CStateBluetooth::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  CPhoneStates& states = view_.States();
  CStateMachine& machine = view_.Machine();
  if (event.type == PHONE_EVENT_LIST) {
    Draw();
    return;
  }
  if (event.type != PHONE_EVENT_KEY) return;
  if (event.code == PHONE_KEY_HANGUP) {
    machine.SetState(states.main());
  } else if (event.code == PHONE_KEY_SOFT_RIGHT) {
    machine.SetState(states.functionList());
  } else if (event.code == PHONE_KEY_SOFT_LEFT) {
    // The cases follow the order of `kRows` in Draw; a row moved there must move here too.
    switch (view_.m_nSelectedRow) {
      case 0:
        states.connectable()->returnState = this;
        machine.SetState(states.connectable());
        break;
      case 1:
        view_.Engine().Reconnect();
        // With another kind of module the menu stays up while the engine reconnects.
        if (view_.Engine().GetModuleKind() == BT_KIND_B) machine.SetState(states.connecting());
        break;
      case 2:
        states.receivePhoneBook()->returnState = this;
        machine.SetState(states.receivePhoneBook());
        break;
      case 3: machine.SetState(states.bluetoothDevice()); break;
      case 4:
        EnterEditText(view_, *states.deviceNameEntry(), 529, 104, L"", kDeviceNameChars, EDIT_MODE_TEXT, this, this);
        break;
      default: break;
    }
  }
}

void CStateBluetooth::Draw() {
  constexpr int kRows[] = {316, 341, 332, 333, 529};
  DrawMenu(284, kRows, 5);
}

// ---- Visible for pairing, and reconnecting.

void CStateConnectable::OnEnter() {
  // Visibility lasts exactly as long as this screen: OnLeave switches it off whichever key, or
  // other state change, ends it.
  view_.Engine().SetConnectable(1);
  // Without this a second visit would open with the pairing text of the last one.
  pairing = false;
  Draw();
}

void CStateConnectable::OnPairing() {
  pairing = true;
  Draw();
}

void CStateConnectable::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type != PHONE_EVENT_KEY) return;
  if (event.code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(returnState ? returnState : view_.States().main());
  } else if (event.code == PHONE_KEY_HANGUP) {
    view_.Machine().SetState(view_.States().main());
  }
}

void CStateConnectable::OnLeave(CState*) { view_.Engine().SetConnectable(0); }

void CStateConnectable::Draw() {
  view_.m_nRowCount = 0;
  view_.FillBackground();
  view_.DrawCentreText(Text(pairing ? 320 : 318));
  view_.SetSoftKeys(-1, 112);
  view_.Present();
}

void CStateConnecting::OnEnter() {
  // Read once on entry. Draw goes by the stored flag, so a repaint alone does not change the text
  // when the connection does.
  connected = view_.Engine().GetConnectedSlot() >= 0;
  Draw();
}

void CStateConnecting::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type != PHONE_EVENT_KEY) return;
  if (event.code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(returnState ? returnState : view_.States().main());
  } else if (event.code == PHONE_KEY_HANGUP) {
    view_.Machine().SetState(view_.States().main());
  }
}

void CStateConnecting::Draw() {
  view_.m_nRowCount = 0;
  view_.FillBackground();
  if (connected) {
    view_.DrawCentreText(mfc::Format(std::wstring_view(Text(329)), view_.Engine().GetDeviceName()).c_str());
  } else {
    view_.DrawCentreText(Text(330));
  }
  view_.SetSoftKeys(-1, 112);
  view_.Present();
}

// ---- Paired phones.

void CStateBluetoothDevice::OnEnter() {
  view_.m_nRowCount = view_.Engine().GetPairedCount();
  view_.m_nSelectedRow = 0;
  view_.m_nTopRow = 0;
  view_.m_nVisibleRows = CPhoneView::kRows;
  Draw();
}

void CStateBluetoothDevice::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  CPhoneStates& states = view_.States();
  if (event.type == PHONE_EVENT_LIST) {
    Draw();
    return;
  }
  if (event.type != PHONE_EVENT_KEY) return;
  if (event.code == PHONE_KEY_HANGUP) {
    view_.Machine().SetState(states.main());
  } else if (event.code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(states.bluetooth());
  } else if (event.code == PHONE_KEY_SOFT_LEFT && view_.m_nRowCount > 0) {
    // Rows stand in the order of the engine's paired list, so the selected row is also the
    // device's slot. It has to be set before SetState, because the options screen draws the
    // device's name on entry.
    states.bluetoothDeviceOptions()->slot = view_.m_nSelectedRow;
    view_.Machine().SetState(states.bluetoothDeviceOptions());
  }
}

void CStateBluetoothDevice::Draw() {
  // The paired list may have changed since entering (the module's report arrives later).
  view_.m_nRowCount = view_.Engine().GetPairedCount();
  // With fewer rows than before, the old top row could lie past the end of the list.
  view_.ClampTopRow();
  view_.FillBackground();
  // The position is counted from 1: the second of three phones shows "2/3", and an empty list
  // "0/0".
  const std::wstring title = mfc::Format(std::wstring_view(L"%s %d/%d"), Text(333),
                                         view_.m_nRowCount > 0 ? view_.m_nSelectedRow + 1 : 0, view_.m_nRowCount);
  view_.DrawTitle(title.c_str(), false);
  for (int r = 0; r < view_.m_nVisibleRows && view_.m_nTopRow + r < view_.m_nRowCount; ++r) {
    const auto device = view_.Engine().GetPairedDevice(view_.m_nTopRow + r);
    view_.DrawRow(r, device ? device->name.c_str() : L"", 0);
  }
  // The left key gets no label on an empty list, in step with OnEvent, which ignores it then.
  view_.SetSoftKeys(view_.m_nRowCount > 0 ? 45 : -1, 206);
  view_.Present();
}

bool CStateBluetoothDeviceOptions::IsConnectedPhone() { return view_.Engine().GetConnectedSlot() == slot; }

void CStateBluetoothDeviceOptions::OnEnter() {
  view_.m_nRowCount = 2;
  view_.m_nSelectedRow = 0;
  view_.m_nTopRow = 0;
  // Forgets an action left over from an earlier visit; the left key is taken only while this is
  // -1.
  action = -1;
  Draw();
}

void CStateBluetoothDeviceOptions::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  CBtPhone& engine = view_.Engine();
  CPhoneStates& states = view_.States();
  if (event.type == PHONE_EVENT_LIST) {
    Draw();
  } else if (event.type == PHONE_EVENT_KEY && event.code == PHONE_KEY_HANGUP) {
    // The left key picks an action only when none is pending, so a second press before the timer
    // fires cannot replace the first. Row 0 means disconnect for the connected phone and connect
    // for another, just as Draw labels it.
    view_.Machine().SetState(states.main());
  } else if (event.type == PHONE_EVENT_KEY && event.code == PHONE_KEY_SOFT_LEFT && action == -1) {
    if (view_.m_nSelectedRow == 0) {
      if (IsConnectedPhone()) {
        action = 0;
      } else if (engine.GetConnectedSlot() >= 0) {
        // Another phone holds the connection. The message is shown with `action` still -1 and no
        // timer set, so nothing runs on the way back.
        ShowInfo(view_, Text(335), INFO_TIMED, this);
        return;
      } else {
        action = 1;
      }
    } else {
      action = 2;
    }
    DrawAction();
    // The action runs once its screen has been shown.
    view_.SetTimer(TIMER_DEFERRED, 0);
  } else if (event.type == PHONE_EVENT_KEY && event.code == PHONE_KEY_SOFT_RIGHT) {
    // The first press takes back the choice: if the timer has not fired yet, it finds -1 and does
    // nothing. Once the action has run, the press only returns to the options. With no action
    // chosen it goes back to the list.
    if (action != -1) {
      action = -1;
      Draw();
    } else {
      view_.Machine().SetState(states.bluetoothDevice());
    }
  } else if (event.type == PHONE_EVENT_TIMER && event.code == TIMER_DEFERRED) {
    // A window timer repeats until it is killed, so without this the action would run again and
    // again.
    view_.KillTimer(TIMER_DEFERRED);
    if (action == 0) {
      engine.Disconnect();
    } else if (action == 1) {
      engine.ConnectDevice(slot);
    } else if (action == 2) {
      // Checked here and not when the row was chosen, so the phone connected at this moment is
      // never deleted from the list.
      if (IsConnectedPhone()) {
        ShowInfo(view_, Text(335), INFO_TIMED, this);
      } else {
        engine.DeletePairedDevice(slot);
        view_.Machine().SetState(states.bluetoothDevice());
      }
    }
  }
}

void CStateBluetoothDeviceOptions::Draw() {
  view_.FillBackground();
  const auto device = view_.Engine().GetPairedDevice(slot);
  view_.DrawTitle(device ? device->name.c_str() : L"", false);
  view_.DrawRow(0, Text(IsConnectedPhone() ? 286 : 285), 0);
  view_.DrawRow(1, Text(212), 0);
  view_.SetSoftKeys(207, 206);
  view_.Present();
}

void CStateBluetoothDeviceOptions::DrawAction() {
  view_.m_nRowCount = 0;
  view_.FillBackground();
  // Indexed by `action`, so this may be called only after it has been set to 0, 1 or 2; -1 would
  // read before the table.
  constexpr int kTexts[] = {331, 330, 340};
  view_.DrawCentreText(Text(kTexts[action]));
  view_.SetSoftKeys(-1, 112);
  view_.Present();
}

// ---- A phone book sent by the phone.

void CStateBluetoothRecvPb::OnEnter() {
  view_.m_nRowCount = 0;
  // The request waits 100 ms, which lets the waiting text be painted first.
  view_.SetTimer(TIMER_DEFERRED, 100);
  phase = 1;
  // Kept because a module of kind A has to drop this phone to receive from it; OnLeave uses the
  // slot to connect it again.
  slot = view_.Engine().GetConnectedSlot();
  received = 0;
  Draw();
}

void CStateBluetoothRecvPb::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  CBtPhone& engine = view_.Engine();
  const bool kindA = engine.GetModuleKind() == BT_KIND_A;
  if (event.type == PHONE_EVENT_TIMER && event.code == TIMER_DEFERRED) {
    view_.KillTimer(TIMER_DEFERRED);
    // Three ways to start. Kind A with no phone connected can take the push at once; kind A with
    // one disconnects first, and OnDisconnected starts the push. Another kind asks for the book
    // over the existing connection, and without one nothing is requested.
    if (slot < 0) {
      if (kindA) engine.ReceiveContactsPush();
    } else if (kindA) {
      engine.Disconnect();  // the phone can push its book only while it is not connected
    } else {
      engine.ContactsTransfer(1);
    }
  } else if (event.type == PHONE_EVENT_KEY && event.code == PHONE_KEY_HANGUP) {
    view_.Machine().SetState(view_.States().main());
  } else if (event.type == PHONE_EVENT_KEY && event.code == PHONE_KEY_SOFT_RIGHT) {
    // For kind A one press leaves. For another kind the first press stops the transfer, waits 800
    // ms and shows phase 3, and only the second leaves.
    if (kindA || phase == 3) {
      view_.Machine().SetState(view_.States().main());
    } else {
      engine.ContactsTransfer(0);
      view_.Host().Sleep(800);
      phase = 3;
      Draw();
    }
  }
}

void CStateBluetoothRecvPb::OnEntryReceived() {
  ++received;
  phase = 2;
  Draw();
}

void CStateBluetoothRecvPb::OnDisconnected() {
  // Only while waiting: a connection lost after entries have come in does not start another push.
  if (phase == 1) view_.Engine().ReceiveContactsPush();
}

void CStateBluetoothRecvPb::OnLeave(CState*) {
  CBtPhone& engine = view_.Engine();
  view_.KillTimer(TIMER_DEFERRED);
  if (engine.GetModuleKind() == BT_KIND_A) {
    engine.StopConnectable();
    // Reconnects the phone that was dropped for the push, unless some phone is connected by now.
    // This must come before `slot` is reset below.
    if (engine.GetConnectedSlot() < 0 && slot >= 0) engine.ConnectDevice(slot);
  }
  slot = -1;
  // The entries received are not in the caller index until it is rebuilt, so calls from them would
  // show no name.
  view_.RebuildCallerIndex();
}

void CStateBluetoothRecvPb::Draw() {
  view_.FillBackground();
  if (phase == 1) {
    view_.DrawCentreText(Text(334));
  } else if (phase == 2) {
    view_.DrawCentreText(
        mfc::Format(std::wstring_view(Text(336)), view_.Engine().GetConnectedName(), received).c_str());
  } else {
    view_.DrawCentreText(Text(330));
  }
  // The right key changes its label once an entry has arrived, and goes back to the usual one
  // after a stop.
  view_.SetSoftKeys(-1, phase != 3 && received > 0 ? 337 : 112);
  view_.Present();
}
