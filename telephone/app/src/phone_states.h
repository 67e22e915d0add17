// CPhoneStates: every phone screen, built with the view and kept for the program's life, so each
// keeps its members between visits.
#pragma once

#include "bluetooth_states.h"
#include "call_log_states.h"
#include "call_states.h"
#include "common_states.h"
#include "contact_states.h"
#include "message_states.h"
#include "setting_states.h"

// Only references to the view are passed on here, so a declaration is enough and this header does
// not need the view's own.
class CPhoneView;

// Screens reach each other through these accessors: the caller takes the target's pointer, fills
// in its members and hands it to the state machine. The pointers stay valid as long as this
// object, and screens keep them as return states and compare them as targets, so the object must
// stay in one place. Because members outlive a visit, a caller has to reset whatever should not
// carry over, such as a pending action or a selected row.
class CPhoneStates {
 public:
  // Hands the same view to every screen. Members are constructed in the order of their
  // declaration, not of this list, so the two are kept alike. A new screen needs a member, an
  // entry here and an accessor.
  explicit CPhoneStates(CPhoneView& view)
      : none_(view),
        failure_(view),
        initializing_(view),
        main_(view),
        talking_(view),
        missingCall_(view),
        functionList_(view),
        phoneMusic_(view),
        inputNumber_(view),
        nameEntry_(view),
        numberEntry_(view),
        dialling_(view),
        comingCall_(view),
        contacter_(view),
        contacterSearch_(view),
        contacterDetail_(view),
        contacterOptions_(view),
        contacterSaveNumber_(view),
        contacterSelectType_(view),
        callReg_(view),
        callRegList_(view),
        callRegOptions_(view),
        callRegDeleteAll_(view),
        callRegView_(view),
        sms_(view),
        smsSending_(view),
        smsReceiving_(view),
        smsList_(view),
        smsView_(view),
        smsEdit_(view),
        smsEditOptions_(view),
        smsUnread_(view),
        smsOptions_(view),
        smsDetail_(view),
        smsDeleteAll_(view),
        setting_(view),
        settingTone_(view),
        settingToneList_(view),
        settingWallpaper_(view),
        settingColor_(view),
        settingSysInfo_(view),
        info_(view),
        connectable_(view),
        connecting_(view),
        bluetooth_(view),
        bluetoothDevice_(view),
        bluetoothDeviceOptions_(view),
        receivePhoneBook_(view),
        deviceNameEntry_(view) {}

  // A plain CState with no screen class of its own, so CState has to remain a class that can be
  // instantiated.
  CState* none() { return &none_; }
  CStateFailure* failure() { return &failure_; }
  CStateInitializing* initializing() { return &initializing_; }
  CStateMain* main() { return &main_; }
  CStateTalking* talking() { return &talking_; }
  CStateMissingCall* missingCall() { return &missingCall_; }
  CStateFunctionList* functionList() { return &functionList_; }
  CStatePhoneMusic* phoneMusic() { return &phoneMusic_; }
  CStateInputNumber* inputNumber() { return &inputNumber_; }
  CStateEditText* nameEntry() { return &nameEntry_; }
  // Shared by the message options and the edit options. Each checks target to see whether the
  // answer is its own and clears accepted once it has used it.
  CStateEditText* numberEntry() { return &numberEntry_; }
  CStateDialling* dialling() { return &dialling_; }
  CStateComingCall* comingCall() { return &comingCall_; }
  // Holds the answer to the last question in answer, whoever asked it. The message screens
  // therefore also keep an action of their own and act on a yes only while that is set.
  CStateInfo* info() { return &info_; }
  CStateEditText* deviceNameEntry() { return &deviceNameEntry_; }
  CStateContacter* contacter() { return &contacter_; }
  CStateContacterSearch* contacterSearch() { return &contacterSearch_; }
  // Also returns a picked number: the edit options check picked and target, clear picked and then
  // take number.
  CStateContacterDetail* contacterDetail() { return &contacterDetail_; }
  CStateContacterOptions* contacterOptions() { return &contacterOptions_; }
  CStateContacterSaveNumber* contacterSaveNumber() { return &contacterSaveNumber_; }
  CStateContacterSelectType* contacterSelectType() { return &contacterSelectType_; }
  CStateCallReg* callReg() { return &callReg_; }
  CStateCallRegList* callRegList() { return &callRegList_; }
  CStateCallRegOptions* callRegOptions() { return &callRegOptions_; }
  CStateCallRegDeleteAll* callRegDeleteAll() { return &callRegDeleteAll_; }
  CStateCallRegView* callRegView() { return &callRegView_; }
  CStateSms* sms() { return &sms_; }
  // Normally opened through EnterSmsSending, which fills in the recipient, text, mode and return
  // state together.
  CStateSmsSending* smsSending() { return &smsSending_; }
  // Needs list and returnState set before it is entered; it passes both on to the list screen.
  CStateSmsReceiving* smsReceiving() { return &smsReceiving_; }
  // Its row is also what the message options delete by, so it must still point at the opened
  // message at that time.
  CStateSmsList* smsList() { return &smsList_; }
  CStateSmsView* smsView() { return &smsView_; }
  // Keeps the text being written while the options, number entry or contact search are open, and
  // the edit options read it from here when sending or storing.
  CStateSmsEdit* smsEdit() { return &smsEdit_; }
  CStateSmsEditOptions* smsEditOptions() { return &smsEditOptions_; }
  CStateSmsUnread* smsUnread() { return &smsUnread_; }
  CStateSmsOptions* smsOptions() { return &smsOptions_; }
  CStateSmsDetail* smsDetail() { return &smsDetail_; }
  CStateSmsDeleteAll* smsDeleteAll() { return &smsDeleteAll_; }
  CStateSetting* setting() { return &setting_; }
  CStateSettingTone* settingTone() { return &settingTone_; }
  CStateSettingToneList* settingToneList() { return &settingToneList_; }
  CStateSettingWallpaper* settingWallpaper() { return &settingWallpaper_; }
  CStateSettingColor* settingColor() { return &settingColor_; }
  CStateSettingSysInfo* settingSysInfo() { return &settingSysInfo_; }
  CStateConnectable* connectable() { return &connectable_; }
  CStateConnecting* connecting() { return &connecting_; }
  CStateBluetooth* bluetooth() { return &bluetooth_; }
  CStateBluetoothDevice* bluetoothDevice() { return &bluetoothDevice_; }
  CStateBluetoothDeviceOptions* bluetoothDeviceOptions() { return &bluetoothDeviceOptions_; }
  CStateBluetoothRecvPb* receivePhoneBook() { return &receivePhoneBook_; }
  // For code that holds a const CPhoneStates; the other accessors need a non-const object.
  const CState* main() const { return &main_; }
  const CState* failure() const { return &failure_; }

 private:
  // The screens are held by value, so they are created and destroyed together with this object and
  // nobody else may delete them.
  CState none_;
  CStateFailure failure_;
  CStateInitializing initializing_;
  CStateMain main_;
  CStateTalking talking_;
  CStateMissingCall missingCall_;
  CStateFunctionList functionList_;
  CStatePhoneMusic phoneMusic_;
  CStateInputNumber inputNumber_;
  CStateEditText nameEntry_;
  // Of the same class as nameEntry_ and deviceNameEntry_, but a separate object, so its text,
  // target and accepted flag do not mix with theirs.
  CStateEditText numberEntry_;
  CStateDialling dialling_;
  CStateComingCall comingCall_;
  CStateContacter contacter_;
  CStateContacterSearch contacterSearch_;
  CStateContacterDetail contacterDetail_;
  CStateContacterOptions contacterOptions_;
  CStateContacterSaveNumber contacterSaveNumber_;
  CStateContacterSelectType contacterSelectType_;
  CStateCallReg callReg_;
  CStateCallRegList callRegList_;
  CStateCallRegOptions callRegOptions_;
  CStateCallRegDeleteAll callRegDeleteAll_;
  CStateCallRegView callRegView_;
  CStateSms sms_;
  CStateSmsSending smsSending_;
  CStateSmsReceiving smsReceiving_;
  CStateSmsList smsList_;
  CStateSmsView smsView_;
  CStateSmsEdit smsEdit_;
  CStateSmsEditOptions smsEditOptions_;
  CStateSmsUnread smsUnread_;
  CStateSmsOptions smsOptions_;
  CStateSmsDetail smsDetail_;
  CStateSmsDeleteAll smsDeleteAll_;
  CStateSetting setting_;
  CStateSettingTone settingTone_;
  CStateSettingToneList settingToneList_;
  CStateSettingWallpaper settingWallpaper_;
  CStateSettingColor settingColor_;
  CStateSettingSysInfo settingSysInfo_;
  CStateInfo info_;
  CStateConnectable connectable_;
  CStateConnecting connecting_;
  CStateBluetooth bluetooth_;
  CStateBluetoothDevice bluetoothDevice_;
  CStateBluetoothDeviceOptions bluetoothDeviceOptions_;
  CStateBluetoothRecvPb receivePhoneBook_;
  CStateEditText deviceNameEntry_;
};
