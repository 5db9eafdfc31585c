// A stopping program ends what waits for a person: the modal dialogs, boxes and menus open above
// the main window end at once, later ones end as they open, and the main window is left to close
// through its own close request.
#include "mfc/ModalDismissal.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "support/TestDialog.h"
#include "user32/detail/BoxPresenter.h"
#include "user32/testing/FrameworkTesting.h"
#include "user32/testing/WindowDriving.h"

namespace framework_test {
namespace {

using tovisk::mfc::DismissModalWindows;
using tovisk::user32::testing::ModalAnswer;

// The boxes as the program shows them, for the test's lifetime.
class ShownBoxes {
public:
    ShownBoxes()
        : m_previous(tovisk::win32::SetMessageBoxPresenter(tovisk::user32::detail::QtBoxPresenter())) {}
    ~ShownBoxes() { tovisk::win32::SetMessageBoxPresenter(std::move(m_previous)); }
    ShownBoxes(const ShownBoxes&) = delete;
    ShownBoxes& operator=(const ShownBoxes&) = delete;

private:
    tovisk::win32::MessageBoxPresenter m_previous;
};

TEST(ModalDismissal, EndsEverythingOpenAboveTheMainWindowThenEachThatOpensButNotTheMainWindow) {
    TestResources resources;
    ShownBoxes boxes;
    CWinApp app;
    CTestDialog main;
    app.m_pMainWnd = &main;
    CTestDialog dialog;
    dialog.m_pParentWnd = &main;
    CTestDialog later;
    int boxAnswer = 0;
    INT_PTR dialogResult = 0;
    INT_PTR laterResult = 0;
    bool mainOpenAfterwards = false;
    int laterBoxAnswer = 0;
    UINT laterMenuChoice = 1;

    ModalAnswer answer([&](CDialog& open) {
        if (&open == &main) {
            dialogResult = dialog.DoModal();
            mainOpenAfterwards = main.IsWindowVisible() != FALSE;
            // Once dismissing, nothing waits: the dialog, the box and the menu all return at once.
            laterResult = later.DoModal();
            laterBoxAnswer = MessageBoxW(main.m_hWnd, L"Again?", L"Warning", MB_YESNO);
            CMenu menu;
            ASSERT_TRUE(menu.LoadMenu(kMenu));
            laterMenuChoice =
                static_cast<UINT>(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD, 10, 10, &main));
            main.SendMessage(WM_CLOSE);
        } else if (&open == &dialog) {
            // A box on top of the dialog, which the dismissal finds open.
            QTimer::singleShot(0, [] { DismissModalWindows(); });
            boxAnswer = MessageBoxW(dialog.m_hWnd, L"Disconnect?", L"Warning", MB_YESNO);
        } else {
            ADD_FAILURE() << "a dialog opened after the dismissal showed";
        }
    });
    EXPECT_EQ(main.DoModal(), IDCANCEL);
    tovisk::user32::testing::EndModalDismissal();

    EXPECT_EQ(boxAnswer, IDNO);
    EXPECT_EQ(dialogResult, IDCANCEL);
    EXPECT_TRUE(mainOpenAfterwards);
    EXPECT_EQ(laterResult, IDCANCEL);
    EXPECT_EQ(laterBoxAnswer, IDNO);
    EXPECT_EQ(laterMenuChoice, 0u);
    // The main window closed by its close request, its own handler included.
    EXPECT_NE(std::find(main.m_log.begin(), main.m_log.end(), L"close"), main.m_log.end());
    EXPECT_EQ(answer.Count(), 2);
}

TEST(ModalDismissal, AnOpenPopupMenuClosesWithNothingChosen) {
    TestResources resources;
    CTestDialog dialog;
    UINT choice = 1;
    ModalAnswer answer([&](CDialog&) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(kMenu));
        QTimer::singleShot(0, [] { DismissModalWindows(); });
        choice = static_cast<UINT>(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD, 10, 10, &dialog));
    });
    // No application object: every modal dialog counts, this one too.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    tovisk::user32::testing::EndModalDismissal();
    EXPECT_EQ(choice, 0u);
}

}  // namespace
}  // namespace framework_test
