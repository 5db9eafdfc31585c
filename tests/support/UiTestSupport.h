// For the windows' tests: the program's resources, a folder of its own for "Log.txt", and helpers
// that read a window's picture.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <string>

#include "mfc/AfxWin.h"

class CMyToviskDlg;

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path m_folder;

private:
    std::filesystem::path m_previous;
    const tovisk::mfc::ResourceModule* m_previousModule = nullptr;
};

// A control's text as the window system has it.
std::wstring TextOf(const CWnd& control);
// An ASCII text (a port path) as the windows show it.
std::wstring Wide(const std::string& ascii);

// The part of the top-level window's picture that the control covers.
QImage ControlPicture(HWND dialog, HWND control);
// The number of pixels unlike the picture's top-left pixel (the background beneath a label).
int InkPixels(const QImage& picture);
// The leftmost and rightmost columns holding such pixels, or (-1, -1).
std::pair<int, int> InkColumns(const QImage& picture);
// The number of rows holding such pixels.
int InkRows(const QImage& picture);

// Runs the main window modally, calls `body` with it once it shows, then ends it.
void WithMainWindow(const std::function<void(CMyToviskDlg&)>& body);

}  // namespace ui_test
