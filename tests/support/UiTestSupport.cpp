/*
 * Gives a window test its surroundings and measures what the windows draw. SetUp installs the
 * program's resources and moves the process into a new temporary folder, and TearDown undoes both.
 * The picture helpers cut a control out of its window's image and count pixels that differ from
 * the background, all through ForEachInk. The working directory and the resource module are
 * process-wide, so these tests can't share a process at the same time.
 */
#include "support/UiTestSupport.h"

#include <cstdlib>

#include "base/Log.h"
#include "res/Resources.h"
#include "setupapi/DeviceListFile.h"
#include "setupapi/UdevDevices.h"
#include "ui/MyToviskDlg.h"
#include "user32/testing/FrameworkTesting.h"

namespace ui_test {

void UiTest::SetUp() {
    // Discovery at start-up finds no serial device: the machine's own are left out.
    tovisk::setupapi::SetUdevSourceEnabled(false);
    tovisk::setupapi::SetDeviceListPath("");
    m_previousModule = tovisk::mfc::GetResourceModule();
    tovisk::mfc::SetResourceModule(ToviskResources());
    m_previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tovisk-ui-XXXXXX").string();
    // mkdtemp replaces the six X's in the string itself, so it needs a writable buffer. If it
    // fails, the test body is skipped but TearDown still runs, with m_previous already set.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    std::filesystem::current_path(m_folder);
}

void UiTest::TearDown() {
    // The log is shut down while its folder still exists, and the process leaves the folder before
    // it is removed.
    CLog::Shutdown();
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_folder);
    tovisk::mfc::SetResourceModule(m_previousModule);
}

std::wstring TextOf(const CWnd& control) {
    std::wstring text;
    control.GetWindowText(text);
    return text;
}

std::wstring Wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

QImage ControlPicture(HWND dialog, HWND control) {
    const QImage whole = tovisk::user32::testing::GrabWindow(dialog);
    const RECT rect = tovisk::user32::testing::RectInParent(control);
    // A RECT's right and bottom edges lie outside it, so left 10 and right 70 make a width of 60.
    return whole.copy(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

namespace {

template <class Visit>
void ForEachInk(const QImage& picture, Visit visit) {
    if (picture.isNull()) {
        return;
    }
    // The comparison is exact, so the soft edges of smoothed text count as ink. The corner pixel
    // must be background, or the two would swap roles.
    const QRgb background = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != background) {
                visit(x, y);
            }
        }
    }
}

}  // namespace

int InkPixels(const QImage& picture) {
    int count = 0;
    ForEachInk(picture, [&count](int, int) { ++count; });
    return count;
}

std::pair<int, int> InkColumns(const QImage& picture) {
    std::pair<int, int> columns{-1, -1};
    ForEachInk(picture, [&columns](int x, int) {
        // A negative first column means no ink yet. Ink at x = 5, 3, 9 gives (5, 5), (3, 5), then
        // (3, 9).
        columns.first = columns.first < 0 ? x : std::min(columns.first, x);
        columns.second = std::max(columns.second, x);
    });
    return columns;
}

int InkRows(const QImage& picture) {
    std::vector<bool> rows(static_cast<std::size_t>(std::max(0, picture.height())));
    ForEachInk(picture, [&rows](int, int y) { rows[static_cast<std::size_t>(y)] = true; });
    return static_cast<int>(std::count(rows.begin(), rows.end(), true));
}

void WithMainWindow(const std::function<void(CMyToviskDlg&)>& body) {
    CMyToviskDlg dialog;
    // The answer must be in place before DoModal, which blocks until EndDialog. A failed ASSERT in
    // `body` returns from `body` alone, so the dialog is still ended.
    tovisk::user32::testing::ModalAnswer answer([&](CDialog&) {
        body(dialog);
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

}  // namespace ui_test
