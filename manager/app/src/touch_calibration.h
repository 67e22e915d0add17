// The touch calibration: a toggle. Starting runs the calibration program named by
// VEMO_CALIBRATE_PROGRAM (there is none on a desktop, and then it ends at once) and a worker that
// waits for its end; stopping asks the program to end with an Escape key.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace vemo::manager {

class CTouchCalibration {
 public:
  CTouchCalibration() = default;
  ~CTouchCalibration();
  CTouchCalibration(const CTouchCalibration&) = delete;
  CTouchCalibration& operator=(const CTouchCalibration&) = delete;

  void Toggle();
  // Clears the flag and sends a silent Escape down and up when it runs; nothing otherwise.
  void Stop();
  bool Running() const { return running_.load(); }

 private:
  void Start();
  void Join();

  std::atomic<bool> running_{false};
  std::atomic<bool> quit_{false};
  std::thread worker_;
};

}  // namespace vemo::manager
