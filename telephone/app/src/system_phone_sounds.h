// The phone view's sounds through the sound module.
#pragma once

#include "phone_view.h"

class CSystemPhoneSounds final : public IPhoneSounds {
 public:
  int PlayAudio(const std::wstring& path, int repeat) override;
  int PlayTone(const std::wstring& path) override;
  void Stop(int handle) override;
};
