/*
 * Sets up the label and a two-page tab strip over the screen's background picture. The page texts
 * are real child windows, while label and strip are painted by the dialog through Draw and get
 * taps through OnTap.
 */
#include "label_and_tabs.h"

#include <skins/vemo_skins.h>

#include "layout.h"

namespace vemo::controldemo {

bool LabelAndTabs::Create(CWnd& parent, CDC* background) {
  labelFont_.CreateFont(-30, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                        L"Arial");
  RECT label = kLabel.Rect();
  label_.Init(parent.m_hWnd, &label, background, kLabelText, &labelFont_);
  label_.SetText(L"A skinned label that shrinks to fit");

  const wchar_t* texts[] = {L"The first page of the tab strip", L"The second page"};
  const int ids[] = {kIdTabPage1, kIdTabPage2};
  // The page windows must exist before InsertPage, which takes their handles.
  for (int i = 0; i < 2; ++i) {
    // Hidden: the strip shows the selected page.
    if (!pages_[i].Create(texts[i], WS_CHILD | SS_CENTER, kTabPage.Rect(), &parent, static_cast<UINT>(ids[i]))) {
      return false;
    }
  }
  RECT area = kTabs.Rect();
  tabs_.Init(background, &area, parent.m_hWnd);
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  tabs_.SetColor(skin->crTab, skin->crTabSelected);
  tabs_.InsertPage(L"One", kTabTitleWidth, pages_[0].m_hWnd);
  tabs_.InsertPage(L"Two", kTabTitleWidth, pages_[1].m_hWnd);
  // The pages were created without WS_VISIBLE, so one is selected here to start with.
  tabs_.SelectPage(0);
  return true;
}

void LabelAndTabs::Draw(CDC& dc) {
  label_.Draw(&dc);
  tabs_.Draw(&dc);
}

bool LabelAndTabs::OnTap(POINT point) { return tabs_.OnMouseClick(point) != 0; }

}  // namespace vemo::controldemo
