// Message boxes: the recorder answers and records, and the default presenter answers safely.
#include <gtest/gtest.h>

#include <vector>

#include "support/KernelTestSupport.h"
#include "win32/MessageBoxRecorder.h"
#include "win32/Messages.h"

namespace {

using tovisk::win32::MessageBoxRecorder;
using tovisk::win32::testing::kLongWait;
using tovisk::win32::testing::StartThread;

// Shows message boxes through MessageBoxW and checks who answers them. A MessageBoxRecorder takes
// over as presenter while it lives, gives its fixed answer on whichever thread asks, and keeps
// what it was shown; its destructor puts the previous presenter back, so recorders have to be
// nested. With none in place the default presenter writes the box to stderr and picks an answer
// from the button type.
TEST(MessageBoxes, RecorderAnswersAndRecordsEveryBox) {
    MessageBoxRecorder recorder(IDYES);
    // Not a real window; the value just has to come back unchanged in the record.
    HWND owner = reinterpret_cast<HWND>(0x40);
    EXPECT_EQ(MessageBoxW(owner, L"Disconnect on exit?", L"Warning", MB_YESNO | MB_ICONQUESTION), IDYES);
    // The answer is IDYES even for a box with just an OK button, as the recorder does not match it
    // to the buttons. The null caption is recorded as Error.
    EXPECT_EQ(MessageBoxW(nullptr, L"No Modem Found!!", nullptr, MB_OK), IDYES);
    const auto boxes = recorder.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].text, L"Disconnect on exit?");
    EXPECT_EQ(boxes[0].caption, L"Warning");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[1].caption, L"Error");
}

TEST(MessageBoxes, RecorderRecordsBoxesFromEveryThread) {
    MessageBoxRecorder recorder(IDOK);
    std::vector<HANDLE> threads;
    for (int i = 0; i < 4; ++i) {
        // The box's answer travels back as the thread's exit code.
        threads.push_back(
            StartThread([] { return static_cast<DWORD>(MessageBoxW(nullptr, L"x", L"Error", MB_OK)); }));
    }
    for (HANDLE thread : threads) {
        ASSERT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
        DWORD answer = 0;
        GetExitCodeThread(thread, &answer);
        EXPECT_EQ(answer, static_cast<DWORD>(IDOK));
        CloseHandle(thread);
    }
    EXPECT_EQ(recorder.boxes().size(), 4u);
}

TEST(MessageBoxes, RecorderPutsThePreviousPresenterBack) {
    MessageBoxRecorder outer(IDNO);
    {
        MessageBoxRecorder inner(IDYES);
        EXPECT_EQ(MessageBoxW(nullptr, L"inner", L"Warning", MB_YESNO), IDYES);
    }
    EXPECT_EQ(MessageBoxW(nullptr, L"outer", L"Warning", MB_YESNO), IDNO);
    // The inner box went to the inner recorder alone, so this one holds a single entry.
    ASSERT_EQ(outer.boxes().size(), 1u);
    EXPECT_EQ(outer.boxes()[0].text, L"outer");
}

TEST(MessageBoxes, DefaultPresenterWritesTheBoxAndChangesNothing) {
    struct Case {
        UINT type;
        int answer;
    };
    // Where there is a choice the default declines: No for yes/no and Cancel for OK/cancel. A box
    // with OK alone gives IDOK, and the icon flag does not affect it.
    for (const Case c :
         {Case{MB_OK | MB_ICONERROR, IDOK}, Case{MB_YESNO, IDNO}, Case{MB_OKCANCEL, IDCANCEL}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxW(nullptr, L"Authentication failed \u00e9", L"Error", c.type), c.answer);
        // The text is written as UTF-8, so the one character U+00E9 becomes the two bytes C3 A9.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Error] Authentication failed \xc3\xa9\n");
    }
}

}  // namespace
