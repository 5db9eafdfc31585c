#include "shell/Balloon.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <mutex>

#include "shell/ShellApi.h"

namespace tovisk::shell {
namespace {

std::atomic<bool> g_enabled = false;
std::mutex g_identityLock;
QString g_applicationName = QStringLiteral("Tovisk");
QString g_iconName = QStringLiteral("tovisk");

// The balloon's icon kind as the notification's urgency: an error is critical, the rest normal.
unsigned char Urgency(unsigned flags) {
    return (flags & NIIF_ICON_MASK) == NIIF_ERROR ? 2 : 1;
}

}  // namespace

void SetNotificationsEnabled(bool enabled) {
    g_enabled = enabled;
}

void SetNotificationIdentity(const std::wstring& applicationName, const std::wstring& iconName) {
    const std::lock_guard hold(g_identityLock);
    g_applicationName = QString::fromStdWString(applicationName);
    g_iconName = QString::fromStdWString(iconName);
}

namespace detail {

void ShowBalloon(const std::wstring& title, const std::wstring& text, unsigned flags) {
    if (!g_enabled) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(Urgency(flags)));
    QString name;
    QString icon;
    {
        const std::lock_guard hold(g_identityLock);
        name = g_applicationName;
        icon = g_iconName;
    }
    hints.insert(QStringLiteral("desktop-entry"), icon);
    // The summary, the body, no actions, the service's own time-out (-1).
    call << name << 0U << icon << QString::fromStdWString(title) << QString::fromStdWString(text)
         << QStringList() << hints << -1;
    // Sent without waiting for the answer: a service that never answers costs nothing here, and
    // with no service the bus's error reply is dropped.
    call.setAutoStartService(true);
    bus.send(call);
}

}  // namespace detail
}  // namespace tovisk::shell
