// Every label of the main window is readable under a light and a dark desktop palette: its text
// colour against the background it is really painted on reaches at least the contrast its colour
// gives on the platform's dialog face, RGB(240, 240, 240) (WCAG 2 contrast ratio).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <cmath>
#include <cstdio>

#include "support/UiTestSupport.h"
#include "ui/MyToviskDlg.h"
#include "user32/detail/NativeWindow.h"
#include "user32/testing/FrameworkTesting.h"

namespace ui_test {
namespace {

// Relative luminance as WCAG 2 defines it, from 0 for black to 1 for white. Channels are made
// linear before they are weighted: 240 is 0.941 of full scale and becomes about 0.871, which is
// also the luminance of the grey dialog face.
double Luminance(QColor colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The order of the colours does not matter, as the lighter one goes on top. Results run from 1 for
// equal colours to 21 for black and white; black on the dialog face gives (0.871 + 0.05) / 0.05,
// about 18.4.
double ContrastRatio(QColor a, QColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A COLORREF keeps red in its lowest byte, the reverse of Qt's packed colours, so the channels are
// taken out one by one. Passed on as a plain number, RGB(255, 0, 0) would turn blue.
QColor FromColorRef(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// A dark palette as desktop themes give one.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

class LabelContrast : public UiTest {};

TEST_F(LabelContrast, EveryLabelIsReadableUnderFusionLightAndDark) {
    // Style and palette belong to the whole application and would leak into later tests. The name
    // is kept instead of the pointer because setStyle deletes the style it replaces.
    const QString previousStyle = QApplication::style()->name();
    const QPalette previousPalette = QApplication::palette();
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QPalette fusionLight = QApplication::style()->standardPalette();
    const QColor dialogFace(240, 240, 240);
    for (const bool darkTheme : {false, true}) {
        const char* theme = darkTheme ? "Fusion dark" : "Fusion light";
        SCOPED_TRACE(theme);
        // Set before the window is created, so that its controls are built and painted under this
        // theme.
        QApplication::setPalette(darkTheme ? DarkPalette() : fusionLight);
        WithMainWindow([&](CMyToviskDlg& dialog) {
            const QImage picture = tovisk::user32::testing::GrabWindow(dialog.m_hWnd);
            const auto check = [&](const CWnd& label, QColor pen, QColor wanted, const char* name) {
                const RECT rect = tovisk::user32::testing::RectInParent(label.m_hWnd);
                // The pixel at the label's top left corner is background, under every text here.
                const QColor background = picture.pixelColor(rect.left, rect.top);
                // The pen is measured on the painted background and on the dialog face, and the
                // first must not be worse. Black on 53, 53, 53 gives about 1.7 where 18.4 is
                // needed and fails; white there gives about 12.3 where 1.14 is needed and passes.
                const double ratio = ContrastRatio(pen, background);
                const double needed = ContrastRatio(pen, wanted);
                std::printf(
                    "%s: %-14s pen %3d,%3d,%3d on %3d,%3d,%3d: %5.2f:1 (%5.2f:1 on the dialog face)\n", theme,
                    name, pen.red(), pen.green(), pen.blue(), background.red(), background.green(),
                    background.blue(), ratio, needed);
                // The allowance is half of the last printed decimal, so ratios that differ just by
                // rounding do not fail.
                EXPECT_GE(ratio + 0.005, needed) << name;
            };
            // These labels carry their own text colour in m_textColor, so the pen is read from
            // there and not from the palette.
            const struct {
                const CCustomStatic* label;
                const char* name;
            } custom[] = {
                {&dialog.m_operatorCaption, "Operator:"},
                {&dialog.m_operator, "operator"},
                {&dialog.m_downloadCaption, "Download:"},
                {&dialog.m_uploadCaption, "Upload"},
                {&dialog.m_downloadRate, "download rate"},
                {&dialog.m_uploadRate, "upload rate"},
                {&dialog.m_durationCaption, "Duration:"},
                {&dialog.m_state, "state"},
                {&dialog.m_downloadedCaption, "Downloaded:"},
                {&dialog.m_downloaded, "downloaded"},
                {&dialog.m_uploadedCaption, "Uploaded:"},
                {&dialog.m_profileCaption, "Profile:"},
                {&dialog.m_userNameCaption, "User Name:"},
                {&dialog.m_passwordCaption, "Password:"},
                {&dialog.m_modeCaption, "Mode:"},
                {&dialog.m_apnCaption, "APN:"},
                {&dialog.m_portCaption, "Port:"},
                {&dialog.m_manufacturerCaption, "Manufacturer:"},
                {&dialog.m_imeiCaption, "IMEI:"},
                {&dialog.m_hardwareCaption, "Hardware:"},
            };
            for (const auto& row : custom) {
                check(*row.label, FromColorRef(row.label->m_textColor), dialogFace, row.name);
            }
            // Plain labels paint with the window's text colour; black on the face is what they had.
            const struct {
                const CStatic* label;
                const char* name;
            } plain[] = {{&dialog.m_networkType, "network type"},  {&dialog.m_signalQuality, "signal"},
                         {&dialog.m_signalPercent, "signal %"},    {&dialog.m_port, "port"},
                         {&dialog.m_manufacturer, "manufacturer"}, {&dialog.m_model, "model"}};
            for (const auto& row : plain) {
                const QWidget* widget = tovisk::user32::detail::NativeOf(row.label->m_hWnd)->Widget();
                check(*row.label, widget->palette().color(QPalette::WindowText), dialogFace, row.name);
                // The check above measures the pen against itself, so a pen that is weak on the
                // dialog face sets itself a low target. White would need just 1.14 there; this
                // fixed floor of 4.5, the WCAG AA level for normal text, rejects it.
                EXPECT_GE(ContrastRatio(widget->palette().color(QPalette::WindowText), dialogFace), 4.5)
                    << row.name;
            }
        });
    }
    // Reached even when a label fails, because EXPECT does not leave the test; an ASSERT added
    // directly in this body would skip the restoring.
    QApplication::setPalette(previousPalette);
    QApplication::setStyle(previousStyle);
}

}  // namespace
}  // namespace ui_test
