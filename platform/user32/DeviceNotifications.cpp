// RegisterDeviceNotificationW: the device sources' descriptor watched by the GUI's event loop, and
// each change told as the ports that went and came.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cwchar>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "setupapi/SerialDeviceMonitor.h"
#include "user32/Dbt.h"

namespace {

using tovisk::setupapi::SerialDeviceMonitor;

// Watches for serial ports coming and going on behalf of registered windows. Each Registration
// keeps the port list it last saw and a notifier on its monitor's descriptor; when that fires,
// Changed lists the ports anew, compares the two lists and sends the differences as
// WM_DEVICECHANGE. The Registrations map owns the objects, and the handle given to the caller is
// the object's address. Handlers run in the middle of this and may unregister, so the cancelled
// flag is checked between notices.
std::wstring PortNameOf(HDEVINFO devices, SP_DEVINFO_DATA& record) {
    const HKEY key = SetupDiOpenDevRegKey(devices, &record, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    // Failure here is INVALID_HANDLE_VALUE, not null.
    if (key == static_cast<HKEY>(INVALID_HANDLE_VALUE)) {
        return {};
    }
    std::wstring name;
    DWORD type = 0;
    DWORD size = 0;
    // The first query only asks for the size, the second fetches the text into a buffer of that
    // size.
    if (RegQueryValueExW(key, L"PortName", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        // The size is in bytes and may count the terminating null: "COM3" stored with it gives
        // five characters here, which the wcslen below cuts to four.
        name.resize(size / sizeof(WCHAR));
        if (RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name.data()), &size) ==
            ERROR_SUCCESS) {
            name.resize(std::wcslen(name.c_str()));
        } else {
            name.clear();
        }
    }
    RegCloseKey(key);
    return name;
}

// The ports the sources list now, sorted and each once.
std::vector<std::wstring> ListedPorts() {
    std::vector<std::wstring> ports;
    const HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                                                  DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (devices == INVALID_HANDLE_VALUE) {
        return ports;
    }
    SP_DEVINFO_DATA record{};
    record.cbSize = sizeof record;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &record); ++index) {
        if (std::wstring name = PortNameOf(devices, record); !name.empty()) {
            ports.push_back(std::move(name));
        }
    }
    SetupDiDestroyDeviceInfoList(devices);
    // Missing needs both lists sorted for set_difference, and a name listed twice could be told
    // twice.
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

// The ports of `from` that `without` lacks.
std::vector<std::wstring> Missing(const std::vector<std::wstring>& from,
                                  const std::vector<std::wstring>& without) {
    std::vector<std::wstring> missing;
    // With `from` COM1, COM3 and `without` COM1, COM4, the result is COM3.
    std::set_difference(from.begin(), from.end(), without.begin(), without.end(),
                        std::back_inserter(missing));
    return missing;
}

class Registration {
public:
    explicit Registration(HWND window) : m_window(window), m_ports(ListedPorts()) {}

    // Must succeed before Cancel may be called, as Cancel uses m_notifier. The lambda holds only a
    // weak pointer: a shared one would make the registration own itself through its notifier, and
    // erasing it from the map would never free it.
    bool Watch(const std::shared_ptr<Registration>& self) {
        if (m_monitor.Descriptor() < 0) {
            return false;
        }
        m_notifier = std::make_unique<QSocketNotifier>(m_monitor.Descriptor(), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated,
                         [weak = std::weak_ptr(self)] { Changed(weak.lock()); });
        return true;
    }
    void Cancel() {
        m_cancelled = true;
        // Later, as this may run inside the notifier's own signal.
        m_notifier->setEnabled(false);
        m_notifier.release()->deleteLater();
    }

private:
    // Kept alive by `self` while its notices are sent, since a handler may unregister it.
    static void Changed(const std::shared_ptr<Registration>& self) {
        // The pointer is null once the registration has been erased and freed.
        if (!self || self->m_cancelled || !self->m_monitor.TakeChanges()) {
            return;
        }
        std::vector<std::wstring> now = ListedPorts();
        const std::vector<std::wstring> gone = Missing(self->m_ports, now);
        const std::vector<std::wstring> came = Missing(now, self->m_ports);
        // Stored before any notice goes out: if a handler runs an event loop and Changed is
        // entered again, it compares with the new list and does not repeat this change.
        self->m_ports = std::move(now);
        self->Tell(DBT_DEVICEREMOVECOMPLETE, gone);
        self->Tell(DBT_DEVICEARRIVAL, came);
        if (self->m_monitor.StorageModeStickCame() && !self->m_cancelled) {
            ::SendMessageW(self->m_window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
        }
    }

    void Tell(WPARAM event, const std::vector<std::wstring>& ports) {
        for (const std::wstring& port : ports) {
            // Checked before each port, since the handler of the previous notice may have
            // unregistered.
            if (m_cancelled) {
                return;
            }
            DEV_BROADCAST_DEVICEINTERFACE_W record{sizeof(DEV_BROADCAST_DEVICEINTERFACE_W),
                                                   DBT_DEVTYP_DEVICEINTERFACE, 0, GUID_DEVINTERFACE_COMPORT,
                                                   port.c_str()};
            ::SendMessageW(m_window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&record));
        }
    }

    const HWND m_window;
    SerialDeviceMonitor m_monitor;
    std::vector<std::wstring> m_ports;
    // Declared after m_monitor, so it is destroyed while the monitor that supplied its descriptor
    // still exists.
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_cancelled = false;
};

// GUI thread only. Left alive at exit, as what the GUI watches must not outlive it.
std::map<HDEVNOTIFY, std::shared_ptr<Registration>>& Registrations() {
    static auto* registrations = new std::map<HDEVNOTIFY, std::shared_ptr<Registration>>;
    return *registrations;
}

bool IsSerialPortFilter(const void* filter) {
    const auto* wanted = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(filter);
    return wanted != nullptr && wanted->dbcc_size == sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) &&
           wanted->dbcc_devicetype == DBT_DEVTYP_DEVICEINTERFACE &&
           wanted->dbcc_classguid == GUID_DEVINTERFACE_COMPORT;
}

}  // namespace

HDEVNOTIFY RegisterDeviceNotificationW(HANDLE recipient, LPVOID filter, DWORD flags) {
    const auto window = static_cast<HWND>(recipient);
    if (::IsWindow(window) == FALSE) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A QCoreApplication must exist already, as the notifier depends on Qt's event loop.
    if (flags != DEVICE_NOTIFY_WINDOW_HANDLE || !IsSerialPortFilter(filter) ||
        QCoreApplication::instance() == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto registration = std::make_shared<Registration>(window);
    // Fails when the monitor has no descriptor to watch; the registration is then freed on return.
    if (!registration->Watch(registration)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Taken before the move below empties `registration`. The address stays unique as long as the
    // map holds the object.
    const HDEVNOTIFY handle = registration.get();
    Registrations().emplace(handle, std::move(registration));
    return handle;
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle) {
    const auto found = Registrations().find(handle);
    if (found == Registrations().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Cancel comes first because erasing may free the object. Inside a handler, Changed still
    // holds a reference, so the object lasts until its notices stop.
    found->second->Cancel();
    Registrations().erase(found);
    return TRUE;
}
