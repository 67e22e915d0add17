// The shared parameter store (Core) as the MCU link and the routing use it: 8-bit text in the
// system's ANSI code page, integers saved or temporary.
#pragma once

#include "manager/mcu_interfaces.h"

namespace vemo::manager {

class CCoreParams final : public mcu::IParamStore {
 public:
  void SetInt(std::string_view name, int value, bool temporary) override;
  void SetString(std::string_view name, std::string_view value, bool temporary) override;
  std::optional<std::string> GetString(std::string_view name) override;
};

}  // namespace vemo::manager
