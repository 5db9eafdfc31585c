// Date pickers: a date and a time of day, shown as the locale's long date with a drop-down
// calendar. Only the user's changes are told to the dialog, not those a program makes.
#include <QDateTimeEdit>
#include <QLocale>
#include <QSignalBlocker>

#include "mfc/Controls.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::user32::detail {

namespace {

SYSTEMTIME ToSystemTime(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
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
        QObject::connect(m_picker, &QDateTimeEdit::dateTimeChanged, [this](const QDateTime& value) {
            NMDATETIMECHANGE change{
                {handle, static_cast<UINT_PTR>(id), DTN_DATETIMECHANGE}, GDT_VALID, ToSystemTime(value)};
            ::SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&change));
        });
    }

    mfc::ControlKind Kind() const override { return mfc::ControlKind::DateTimePicker; }
    std::wstring Text() const override { return m_picker->text().toStdWString(); }
    void SetText(const std::wstring& /*text*/) override {}

    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        handled = message == DTM_GETSYSTEMTIME || message == DTM_SETSYSTEMTIME;
        auto* time = ParamAs<SYSTEMTIME*>(lParam);
        if (!handled || time == nullptr) {
            return message == DTM_GETSYSTEMTIME ? GDT_NONE : FALSE;
        }
        if (message == DTM_GETSYSTEMTIME) {
            *time = ToSystemTime(m_picker->dateTime());
            return GDT_VALID;
        }
        const QDate date(time->wYear, time->wMonth, time->wDay);
        const QTime clock(time->wHour, time->wMinute, time->wSecond, time->wMilliseconds);
        if (wParam != GDT_VALID || !date.isValid() || !clock.isValid()) {
            return FALSE;
        }
        const QSignalBlocker quiet(m_picker);
        m_picker->setDateTime(QDateTime(date, clock));
        return TRUE;
    }

private:
    QDateTimeEdit* m_picker;
};

}  // namespace

std::unique_ptr<NativeWindow> MakeDateControl(HWND window, NativeWindow& dialog,
                                              const mfc::ControlTemplate& control) {
    return std::make_unique<DateControl>(window, dialog, control);
}

}  // namespace tovisk::user32::detail

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* time) const {
    return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) {
    return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(time)));
}
