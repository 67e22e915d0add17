// CStateMachine: the current phone screen, the one before it and the event being handled. Every
// transition is written to the trace log, so tests can follow the screens from outside.
#pragma once

#include <functional>
#include <string>

#include "phone_event.h"

class CState;

class CStateMachine {
 public:
  // `log` receives "from -> to" for each transition (null: nothing is written).
  explicit CStateMachine(std::function<void(const std::wstring&)> log = {}) : log_(std::move(log)) {}
  virtual ~CStateMachine() = default;

  // previous = current; current = next; the old state's OnLeave(next) runs, then next's OnEnter.
  virtual void SetState(CState* next);
  // Hands the event to the current state and clears it afterwards.
  void Dispatch(int type, int code);

  CState* Current() const { return current_; }
  CState* Previous() const { return previous_; }
  const STATE_EVENT& Event() const { return event_; }

 private:
  CState* current_ = nullptr;
  CState* previous_ = nullptr;
  STATE_EVENT event_;
  std::function<void(const std::wstring&)> log_;
};
