// The video drawn by the default sink into the view's native window on a private X server: the
// picture keeps its aspect ratio in the middle of the view, with bars at the sides.
#include <media_engine/graph_player.h>

#include "media_maker.h"

#include <base/strings.h>
#include <support/shot_measures.h>
#include <support/window_session.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/queue.h>
#include <win/window.h>
#include <win_x11/display.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using vemo::test::MediaKind;

void Pump(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The solid picture the test video shows, and how far the encoder may move it.
constexpr COLORREF kPicture = RGB(0x20, 0x60, 0xC0);
bool NearPicture(COLORREF colour) { return vemo::test::Near(colour, kPicture, 28); }

class VideoWindowTest : public vemo::test::WindowSessionTest {};

TEST_F(VideoWindowTest, ThePictureIsFittedIntoTheView) {
  vemo::test::Xvfb server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  const auto path = session_.Root() / "solid.mp4";
  ASSERT_TRUE(vemo::test::CopyMedia(MediaKind::VideoOnly, path, 2.0));
  const std::string display = server.display();
  InChild([&] {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("VEMO_DISPLAY", "x11", 1);
    ::unsetenv("VEMO_VIDEO_SINK");
    ::setenv("VEMO_AUDIO_SINK", "fakesink sync=true", 1);
    ASSERT_TRUE(vemo::win::InstallDisplayBackend());
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"VideoViewTest";
    RegisterClass(&wc);
    HWND view = CreateWindow(L"VideoViewTest", L"view", WS_POPUP | WS_VISIBLE, 0, 0, 800, 394, nullptr, nullptr,
                             nullptr, nullptr);
    HWND notify = CreateWindow(L"VideoViewTest", L"notify", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    Pump(200);
    CGraphPlayer player;
    player.SetWindows(view, notify);
    ASSERT_EQ(player.SetPlayList(vemo::Utf8ToWide(path.string()).c_str()), S_OK);
    Pump(1000);

    vemo::test::XScreen screen(display);
    ASSERT_TRUE(screen.Open());
    const auto shot = screen.Capture(screen.WindowOf(view));
    ASSERT_TRUE(shot.has_value());
    shot->SavePng(std::filesystem::path(ARTIFACT_DIR) / "media_engine_video_fit.png");
    // The solid picture (red 0x20, green 0x60, blue 0xC0) fills 525 x 394 from x = 137.
    EXPECT_TRUE(NearPicture(shot->At(400, 197))) << std::hex << shot->At(400, 197);
    EXPECT_TRUE(NearPicture(shot->At(150, 20))) << std::hex << shot->At(150, 20);
    EXPECT_TRUE(NearPicture(shot->At(650, 370))) << std::hex << shot->At(650, 370);
    EXPECT_FALSE(NearPicture(shot->At(60, 197))) << "a bar at the left";
    EXPECT_FALSE(NearPicture(shot->At(760, 197))) << "a bar at the right";
    player.Stop();
    DestroyWindow(view);
    DestroyWindow(notify);
  });
}

}  // namespace
