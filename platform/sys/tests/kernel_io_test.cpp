/*
 * Checks that KernelIoControl turns the hex text of a machine-id file into a 16-byte device id,
 * and that failing calls leave the output alone. The fixture writes the file into the test's
 * session and points VEMO_MACHINE_ID_FILE at it, so this has to happen before the call.
 */
#include <sys/kernel_io.h>

#include <base/error.h>
#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class KernelIoTest : public vemo::test::SessionTest {
 protected:
  void UseIdFile(const std::string& content) {
    session_.WriteFile("machine-id", content);
    setenv("VEMO_MACHINE_ID_FILE", session_.HostPath("machine-id").c_str(), 1);
  }
  // The variable belongs to the process, so it would otherwise outlive the test that set it.
  void TearDown() override { unsetenv("VEMO_MACHINE_ID_FILE"); }
};

TEST_F(KernelIoTest, DeviceIdIsTheMachineIdsSixteenBytes) {
  // 32 hex digits give 16 bytes in text order, in either letter case; the final newline is
  // accepted.
  UseIdFile("0102040800000000000000000000ffAB\n");
  unsigned char out[20];
  std::fill(std::begin(out), std::end(out), 0xEE);
  DWORD returned = 0;
  ASSERT_TRUE(KernelIoControl(IOCTL_HAL_GET_DEVICE_ID, nullptr, 0, out, sizeof out, &returned));
  EXPECT_EQ(returned, 16u);
  EXPECT_EQ(out[0], 0x01);
  EXPECT_EQ(out[3], 0x08);
  EXPECT_EQ(out[14], 0xFF);
  EXPECT_EQ(out[15], 0xAB);
  EXPECT_EQ(out[16], 0xEE);  // nothing past the identifier
}

TEST_F(KernelIoTest, FailuresLeaveTheBufferAlone) {
  unsigned char out[16] = {};
  const struct {
    const char* content;
    DWORD code;
    DWORD size;
  } cases[] = {
      {"0102040800000000000000000000ffAB", 0x01010035, 16},               // another control
      {"0102040800000000000000000000ffAB", IOCTL_HAL_GET_DEVICE_ID, 15},  // short buffer
      {"0102040800000000000000000000ff", IOCTL_HAL_GET_DEVICE_ID, 16},    // short id
      {"0102040800000000000000000000ffZZ", IOCTL_HAL_GET_DEVICE_ID, 16},  // not hex
      {"0102040800000000000000000000ffAB trailing", IOCTL_HAL_GET_DEVICE_ID, 16},
  };
  for (const auto& c : cases) {
    UseIdFile(c.content);
    EXPECT_FALSE(KernelIoControl(c.code, nullptr, 0, out, c.size, nullptr)) << c.content;
    // A good id would put 0x01 here, so 0 shows that nothing was written at the start.
    EXPECT_EQ(out[0], 0) << c.content;
  }
  setenv("VEMO_MACHINE_ID_FILE", session_.HostPath("missing").c_str(), 1);
  EXPECT_FALSE(KernelIoControl(IOCTL_HAL_GET_DEVICE_ID, nullptr, 0, out, 16, nullptr));
}

}  // namespace
