// A dialog that lays out test controls and then runs a script, one step per posted message, so
// that input a step injects is handled before the next step looks at the result.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <mfc/dialog.h>
#include <win/input.h>

namespace vemo::mfc::testing {

// The next step runs once the dialog has handled everything that waits for it: a 0-ms timer comes
// after posted messages, input and paint.
constexpr UINT_PTR kNextStepTimer = 0x5EB;

// A focusable child: answers WM_GETDLGCODE with `code`, keeps the keys it receives, and reports a
// click to its parent as a button does.
class CTestControl : public CWnd {
 public:
  UINT code = 0;
  std::vector<UINT> keys;

  static const CMessageMap& GetThisMessageMap() {
    static const CMessageMap map{&CWnd::GetThisMessageMap(),
                                 {
                                     On::GetDlgCode<&CTestControl::OnGetDlgCode>(),
                                     On::KeyDown<&CTestControl::OnKeyDown>(),
                                     On::LButtonUp<&CTestControl::OnLButtonUp>(),
                                 }};
    return map;
  }
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  UINT OnGetDlgCode() { return code; }
  void OnKeyDown(UINT key, UINT, UINT) { keys.push_back(key); }
  void OnLButtonUp(UINT, CPoint) {
    GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
                             reinterpret_cast<LPARAM>(m_hWnd));
  }
};

struct ControlSpec {
  int id;
  CRect rect;
  DWORD style;  // beyond WS_CHILD | WS_VISIBLE
  UINT code = 0;
};

class CScriptDlg : public CDialog {
 public:
  using Step = std::function<void(CScriptDlg&)>;

  explicit CScriptDlg(CWnd* parent = nullptr, CRect rect = CRect(100, 50, 500, 350)) : CDialog(102, parent) {
    m_rcDialog = rect;
  }

  std::vector<ControlSpec> layout;
  std::vector<Step> steps;
  std::function<BOOL(MSG*)> pre_translate;
  std::vector<std::unique_ptr<CTestControl>> controls;
  int closes = 0;

  CTestControl& Control(int id) {
    for (auto& c : controls) {
      if (c->GetDlgCtrlID() == id) return *c;
    }
    static CTestControl none;
    ADD_FAILURE() << "no control " << id;
    return none;
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (const ControlSpec& spec : layout) {
      auto control = std::make_unique<CTestControl>();
      control->code = spec.code;
      EXPECT_TRUE(control->Create(nullptr, L"", WS_CHILD | WS_VISIBLE | spec.style, spec.rect, this,
                                  static_cast<UINT>(spec.id)));
      controls.push_back(std::move(control));
    }
    SetTimer(kNextStepTimer, 0, nullptr);
    return TRUE;
  }

  BOOL PreTranslateMessage(MSG* msg) override {
    if (pre_translate && pre_translate(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
  }

  static const CMessageMap& GetThisMessageMap() {
    static const CMessageMap map{&CDialog::GetThisMessageMap(),
                                 {
                                     On::Timer<&CScriptDlg::OnNextStep>(),
                                     On::Command<&CScriptDlg::OnCloseButton>(1004),
                                 }};
    return map;
  }
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnNextStep(UINT_PTR id) {
    if (id != kNextStepTimer) return;
    KillTimer(kNextStepTimer);
    if (m_nNextStep < steps.size()) {
      steps[m_nNextStep++](*this);
      if (m_hWnd) SetTimer(kNextStepTimer, 0, nullptr);
    }
  }
  void OnCloseButton() {
    ++closes;
    EndDialog(1004);
  }

 private:
  std::size_t m_nNextStep = 0;
};

// Presses a key in the foreground window, as the display would.
inline void Press(UINT vk) {
  win::InjectKey(WM_KEYDOWN, vk);
  win::InjectKey(WM_KEYUP, vk);
}

}  // namespace vemo::mfc::testing
