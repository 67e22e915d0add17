/*
 * Switches screens and delivers events synchronously: OnLeave and OnEnter finish before SetState
 * returns, and a null target leaves everything as it is.
 */
#include "state_machine.h"

#include "state.h"

void CStateMachine::SetState(CState* next) {
  if (!next) return;
  previous_ = current_;
  current_ = next;
  if (log_) log_(std::wstring(previous_ ? previous_->GetName() : L"-") + L" -> " + next->GetName());
  if (previous_) previous_->OnLeave(next);
  next->OnEnter();
}

void CStateMachine::Dispatch(int type, int code) {
  if (!current_) return;
  event_ = {type, code};
  current_->OnEvent();
  event_ = {};
}
