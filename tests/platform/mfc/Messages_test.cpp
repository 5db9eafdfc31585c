// Window messages from worker threads reach the GUI thread's handlers while the Qt event loop runs,
// in the order they were posted; timers and the pointer become the window's messages.
#include <gtest/gtest.h>

#include <atomic>

#include "support/TestDialog.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/Kernel.h"

namespace framework_test {
namespace {

namespace testing_seams = tovisk::user32::testing;
using testing_seams::ModalAnswer;
using testing_seams::RunUntil;

struct SendJob {
    HWND window;
    std::atomic<LRESULT> result{-1};
};

DWORD SendFromWorker(LPVOID parameter) {
    auto* job = static_cast<SendJob*>(parameter);
    PostMessageW(job->window, WM_TEST_POSTED, 1, 0);
    PostMessageW(job->window, WM_TEST_POSTED, 2, 0);
    job->result = SendMessageW(job->window, WM_TEST_SENT, 5, 0);
    return 0;
}

TEST(Messages, WorkerThreadsSendAndPostToTheGuiThreadWhileItsLoopRuns) {
    TestResources resources;
    CTestDialog dialog;
    SendJob job;
    ModalAnswer answer([&](CDialog&) {
        job.window = dialog.m_hWnd;
        HANDLE worker = CreateThread(nullptr, 0, SendFromWorker, &job, 0, nullptr);
        EXPECT_TRUE(RunUntil([&] { return job.result.load() != -1 && dialog.m_log.size() >= 4; }));
        EXPECT_EQ(WaitForSingleObject(worker, 5000), WAIT_OBJECT_0);
        CloseHandle(worker);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(job.result.load(), 10);
    EXPECT_EQ(dialog.m_handlerThread, GetCurrentThreadId());
    // The sent message may overtake the posted ones; the posted keep their order.
    std::vector<std::wstring> posted;
    for (const auto& entry : dialog.m_log) {
        if (entry.starts_with(L"posted")) {
            posted.push_back(entry);
        }
    }
    EXPECT_EQ(posted, (std::vector<std::wstring>{L"posted 1", L"posted 2"}));
}

TEST(Messages, TimersDeliverTheirIdAndMayBeKilledFromTheirOwnMessage) {
    TestResources resources;
    CTestDialog dialog;
    ModalAnswer answer([&](CDialog&) {
        ASSERT_EQ(dialog.SetTimer(4, 10, nullptr), 4u);
        // A real period passes and the timer fires through the event loop.
        EXPECT_TRUE(RunUntil([&] { return dialog.m_log.back() == L"timer 4"; }));
        EXPECT_FALSE(testing_seams::TimerRunning(dialog.m_hWnd, 4));
        EXPECT_FALSE(dialog.KillTimer(4));
        // A long timer fired at once by the test seam, as the auto-hide tests do.
        dialog.SetTimer(1, 5000, nullptr);
        EXPECT_TRUE(testing_seams::FireTimer(dialog.m_hWnd, 1));
        EXPECT_EQ(dialog.m_log.back(), L"timer 1");
        EXPECT_FALSE(testing_seams::FireTimer(dialog.m_hWnd, 1));
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
}

TEST(Messages, PointerLeavingIsReportedOnceAndOnlyWhenTracked) {
    TestResources resources;
    CTestDialog dialog;
    ModalAnswer answer([&](CDialog&) {
        testing_seams::MoveMouse(dialog.m_hWnd, {12, 34});
        testing_seams::LeaveWindow(dialog.m_hWnd);  // not tracked: no message
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, dialog.m_hWnd, 0};
        EXPECT_TRUE(TrackMouseEvent(&track));
        testing_seams::LeaveWindow(dialog.m_hWnd);
        testing_seams::LeaveWindow(dialog.m_hWnd);  // tracking ended with the first
        TRACKMOUSEEVENT wrongSize{sizeof(TRACKMOUSEEVENT) - 1, TME_LEAVE, dialog.m_hWnd, 0};
        EXPECT_FALSE(TrackMouseEvent(&wrongSize));
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    const std::vector<std::wstring> expected = {L"init", L"move 12,34", L"leave", L"destroy"};
    EXPECT_EQ(dialog.m_log, expected);
}

TEST(Messages, MinimisingReportsSizeMinimizedAndThePlacementSaysSo) {
    TestResources resources;
    CTestDialog dialog;
    ModalAnswer answer([&](CDialog&) {
        dialog.ShowWindow(SW_MINIMIZE);
        EXPECT_TRUE(dialog.IsIconic());
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(WINDOWPLACEMENT);
        ASSERT_TRUE(dialog.GetWindowPlacement(&placement));
        EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
        dialog.ShowWindow(SW_RESTORE);
        EXPECT_FALSE(dialog.IsIconic());
        // System commands other than the ones the default handling knows change nothing.
        dialog.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE | 0x3);
        EXPECT_TRUE(dialog.IsIconic());
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_NE(std::find(dialog.m_log.begin(), dialog.m_log.end(), L"minimized"), dialog.m_log.end());
}

}  // namespace
}  // namespace framework_test
