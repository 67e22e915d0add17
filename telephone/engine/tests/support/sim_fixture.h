// A test with the simulated module and modem behind "COM4:" and "COM6:", in its own session.
#pragma once

#include <btsim/bt_simulator.h>
#include <support/scoped_session.h>

#include "support/fake_phone_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

// Environment variables point the two port names at the simulator's paths, so MakeSim must run
// before the code under test opens a port. The destructor puts the old values back.
class SimTest : public ::testing::Test {
 protected:
  // Makes the simulator; tests call it first (kind 200 or 300, firmware version).
  void MakeSim(int kind, int version) {
    sim_ = std::make_unique<vemo::btsim::BtSimulator>(kind, version);
    // A failure here leaves only MakeSim, not the test that called it.
    ASSERT_TRUE(sim_->IsReady());
    Set("VEMO_COM4", sim_->ModulePath());
    Set("VEMO_COM6", sim_->ModemPath());
  }

  ~SimTest() override {
    for (auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  static vemo::btsim::SimPhone Phone(const std::string& address, const std::string& name,
                                     const std::string& book = {}) {
    vemo::btsim::SimPhone p;
    p.address = address;
    p.name = name;
    p.phoneBook = book;
    return p;
  }

  // Must stay above host_, whose profile folder is made inside this session's root.
  vemo::test::ScopedSession session_;
  FakePhoneHost host_{session_.Root() / "profile"};
  std::unique_ptr<vemo::btsim::BtSimulator> sim_;

 private:
  void Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    // Copies the old value before setenv can overwrite it; nullopt marks a variable that was not
    // set, which is later unset instead of being left empty.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
