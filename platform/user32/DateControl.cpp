// Date pickers: a date and a time of day, shown as the locale's long date with a drop-down
// calendar. Only the user's changes are told to the dialog, not those a program makes.
#include <QDateTimeEdit>
#include <QLocale>
#include <QSignalBlocker>

#include "mfc/Controls.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::user32::detail {

namespace {

// Wraps a QDateTimeEdit as a dialog control and gives CDateTimeCtrl access to it through its
// window handle. A change by the user runs from the picker's signal to a WM_NOTIFY sent to the
// dialog, while a program's change goes through SetTime, which silences that signal. Values leave
// as SYSTEMTIME, both in notices and in answers to GetTime.
SYSTEMTIME ToSystemTime(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
    // Qt numbers the days Monday 1 to Sunday 7, SYSTEMTIME Sunday 0 to Saturday 6: % 7 turns 7
    // into 0 and keeps 1 to 6.
    return {static_cast<WORD>(date.year()),          static_cast<WORD>(date.month()),
            static_cast<WORD>(date.dayOfWeek() % 7), static_cast<WORD>(date.day()),
            static_cast<WORD>(time.hour()),          static_cast<WORD>(time.minute()),
            static_cast<WORD>(time.second()),        static_cast<WORD>(time.msec())};
}

class DateControl : public NativeWindow {
public:
    DateControl(HWND window, NativeWindow& dialog, const mfc::ControlTemplate& control)
        : NativeWindow(window, dialog.handle, control.id, control.style, 0) {
        m_picker = new Routed<QDateTimeEdit>(*this, QDateTime::currentDateTime(), dialog.Widget());
        m_picker->setCalendarPopup(true);
        m_picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
        SetWidget(m_picker);
        // Connected last, so setting up the picker above sends the dialog nothing.
        QObject::connect(m_picker, &QDateTimeEdit::dateTimeChanged, [this](const QDateTime& value) {
            // The record lives on the stack, so a handler must copy what it wants to keep beyond
            // the message.
            NMDATETIMECHANGE change{
                {handle, static_cast<UINT_PTR>(id), DTN_DATETIMECHANGE}, GDT_VALID, ToSystemTime(value)};
            ::SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&change));
        });
    }

    mfc::ControlKind Kind() const override { return mfc::ControlKind::DateTimePicker; }
    std::wstring Text() const override { return m_picker->text().toStdWString(); }
    void SetText(const std::wstring& /*text*/) override {}

    SYSTEMTIME Time() const { return ToSystemTime(m_picker->dateTime()); }

    // False, with the picker as it was, for a date or time that does not exist.
    bool SetTime(const SYSTEMTIME& time) {
        // The fields' wDayOfWeek is ignored. 30 February, or an hour of 24, fails the check below.
        const QDate date(time.wYear, time.wMonth, time.wDay);
        const QTime clock(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
        if (!date.isValid() || !clock.isValid()) {
            return false;
        }
        // Holds back dateTimeChanged until the function returns; without it setDateTime would send
        // the dialog a notice.
        const QSignalBlocker quiet(m_picker);
        m_picker->setDateTime(QDateTime(date, clock));
        return true;
    }

private:
    QDateTimeEdit* m_picker;
};

// The check of Kind is what makes the downcast valid; a handle of another control, or of no native
// window, gives null.
DateControl* DateOf(HWND window) {
    NativeWindow* native = NativeOf(window);
    return native != nullptr && native->Kind() == mfc::ControlKind::DateTimePicker
               ? static_cast<DateControl*>(native)
               : nullptr;
}

}  // namespace

std::unique_ptr<NativeWindow> MakeDateControl(HWND window, NativeWindow& dialog,
                                              const mfc::ControlTemplate& control) {
    return std::make_unique<DateControl>(window, dialog, control);
}

}  // namespace tovisk::user32::detail

using tovisk::user32::detail::DateOf;

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* time) const {
    const auto* picker = DateOf(m_hWnd);
    if (picker == nullptr || time == nullptr) {
        // The caller's time is left untouched here.
        return GDT_NONE;
    }
    *time = picker->Time();
    return GDT_VALID;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) {
    auto* picker = DateOf(m_hWnd);
    return picker != nullptr && time != nullptr && picker->SetTime(*time) ? TRUE : FALSE;
}
