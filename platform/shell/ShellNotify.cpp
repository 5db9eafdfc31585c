// Shell_NotifyIconW over Qt's system tray icon.
#include <QApplication>
#include <cwchar>

#include "shell/Balloon.h"
#include "shell/detail/NotificationArea.h"
#include "user32/detail/Icons.h"

namespace tovisk::shell::detail {

namespace {

std::optional<bool>& AreaOverride() {
    static std::optional<bool> available;
    return available;
}

// Where the activation's mouse message stands in the callback's lParam.
std::optional<UINT> MouseMessageFor(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
            return WM_LBUTTONDBLCLK;
        case QSystemTrayIcon::Context:
            return WM_RBUTTONDOWN;
        default:
            return std::nullopt;
    }
}

// A desktop may get its tray later than the program starts (a panel that starts after it), which
// Qt's tray icon follows; only platforms without any desktop never get one.
bool MayShowTray() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// One picture per icon handle. Resource icons are shared and never freed, so the few pictures a
// program shows are made once; a new QIcon for every change would each be kept by the tray.
const QIcon& TrayPicture(HICON icon) {
    static auto* pictures = new std::map<HICON, QIcon>;
    const auto [found, added] = pictures->try_emplace(icon);
    if (added) {
        found->second = user32::detail::WindowIcon(icon, nullptr);
    }
    return found->second;
}

void ShowIcon(IconKey key, RegisteredIcon& entry) {
    // Without a desktop the registration is kept only.
    if (!MayShowTray()) {
        return;
    }
    if (!entry.trayIcon) {
        entry.trayIcon = std::make_unique<QSystemTrayIcon>();
        QObject::connect(entry.trayIcon.get(), &QSystemTrayIcon::activated,
                         [key](QSystemTrayIcon::ActivationReason reason) { PostActivation(key, reason); });
    }
    entry.trayIcon->setIcon(TrayPicture(entry.icon));
    entry.trayIcon->setToolTip(QString::fromStdWString(entry.tip));
    if (entry.icon != nullptr) {
        entry.trayIcon->show();
    } else {
        entry.trayIcon->hide();
    }
}

// Takes the record's fields (a balloon is shown at once); whether the picture or the tip changed.
bool Apply(const NOTIFYICONDATAW& data, RegisteredIcon& entry) {
    bool changed = false;
    if ((data.uFlags & NIF_MESSAGE) != 0) {
        entry.callbackMessage = data.uCallbackMessage;
    }
    if ((data.uFlags & NIF_ICON) != 0) {
        changed = changed || entry.icon != data.hIcon;
        entry.icon = data.hIcon;
    }
    if ((data.uFlags & NIF_TIP) != 0) {
        const std::wstring tip(data.szTip, wcsnlen(data.szTip, std::size(data.szTip)));
        changed = changed || entry.tip != tip;
        entry.tip = tip;
    }
    if ((data.uFlags & NIF_INFO) != 0) {
        detail::ShowBalloon(
            std::wstring(data.szInfoTitle, wcsnlen(data.szInfoTitle, std::size(data.szInfoTitle))),
            std::wstring(data.szInfo, wcsnlen(data.szInfo, std::size(data.szInfo))), data.dwInfoFlags);
    }
    return changed;
}

}  // namespace

std::map<IconKey, RegisteredIcon>& RegisteredIcons() {
    // Never destroyed: a tray icon must not outlive the GUI application, which ends before statics do.
    static auto* icons = new std::map<IconKey, RegisteredIcon>;
    return *icons;
}

bool PostActivation(IconKey key, QSystemTrayIcon::ActivationReason reason) {
    const auto found = RegisteredIcons().find(key);
    const std::optional<UINT> mouse = MouseMessageFor(reason);
    if (found == RegisteredIcons().end() || !mouse || found->second.callbackMessage == 0) {
        return false;
    }
    return ::PostMessageW(key.first, found->second.callbackMessage, key.second,
                          static_cast<LPARAM>(*mouse)) != FALSE;
}

void OverrideNotificationArea(std::optional<bool> available) {
    AreaOverride() = available;
}

}  // namespace tovisk::shell::detail

using tovisk::shell::detail::IconKey;
using tovisk::shell::detail::RegisteredIcons;

BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) {
    if (data == nullptr || data->cbSize != sizeof(NOTIFYICONDATAW)) {
        return FALSE;
    }
    auto& icons = RegisteredIcons();
    const IconKey key{data->hWnd, data->uID};
    const auto found = icons.find(key);
    switch (message) {
        case NIM_ADD: {
            if (found != icons.end()) {
                return FALSE;
            }
            auto& entry = icons[key];
            tovisk::shell::detail::Apply(*data, entry);
            tovisk::shell::detail::ShowIcon(key, entry);
            return TRUE;
        }
        case NIM_MODIFY:
            if (found == icons.end()) {
                return FALSE;
            }
            // The desktop is told only of what it does not show yet.
            if (tovisk::shell::detail::Apply(*data, found->second)) {
                tovisk::shell::detail::ShowIcon(key, found->second);
            }
            return TRUE;
        case NIM_DELETE:
            if (found == icons.end()) {
                return FALSE;
            }
            icons.erase(found);
            return TRUE;
        default:
            return FALSE;
    }
}

namespace tovisk::shell {

bool NotificationAreaAvailable() {
    if (const std::optional<bool>& available = detail::AreaOverride(); available) {
        return *available;
    }
    return detail::MayShowTray() && QSystemTrayIcon::isSystemTrayAvailable();
}

}  // namespace tovisk::shell
