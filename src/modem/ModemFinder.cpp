/*
 * Finds the modem's control port and creates the matching driver. The registry gives a port name
 * and a description for each serial device; a known description earns the port a probe with a
 * temporary CDummyModem, and the manufacturer and model it reports select the driver class. The
 * two lists and m_foundIndex carry the result from one step to the next, so EnumeratePorts has to
 * run before FindModem, and FindModem before a driver is created. A stop request is checked
 * between ports and once more before the choice.
 */
#include "modem/ModemFinder.h"

#include <cwchar>
#include <cwctype>
#include <memory>
#include <optional>
#include <string_view>

#include "base/Log.h"
#include "base/StopRequest.h"
#include "modem/DummyModem.h"
#include "modem/HuaweiCDMAModem.h"
#include "modem/HuaweiModem.h"
#include "modem/ZTEModem.h"
#include "setupapi/SetupApi.h"

namespace {

// A description has to equal one of these from end to end, letter case aside. Ports with other
// descriptions appear in the log but are not probed.
const wchar_t* const kControlPortDescriptions[] = {
    L"HUAWEI Mobile Connect - 3G PC UI Interface",
    L"Vodafone Mobile Broadband Secondary Port Modem (Huawei)",
    L"ZTE NMEA Device",
};

// 512 bytes is 127 wide characters plus the null here: room for tty names, pseudo-terminal paths and
// every known description; a longer value is not read rather than cut.
constexpr DWORD kValueBufferBytes = 512;

bool EqualsNoCase(const std::wstring& text, const wchar_t* other) {
    std::size_t length = std::wcslen(other);
    // Equal lengths are settled first, so the loop can index both texts without a bound check of
    // its own.
    if (text.size() != length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (std::towlower(text[i]) != std::towlower(other[i])) {
            return false;
        }
    }
    return true;
}

bool IsControlPort(const std::wstring& description) {
    for (const wchar_t* known : kControlPortDescriptions) {
        if (EqualsNoCase(description, known)) {
            return true;
        }
    }
    return false;
}

// REG_SZ bytes into text, up to the first null and never past what was written, so a value
// stored without its terminator cannot run off the buffer.
std::wstring TextFrom(const WCHAR* buffer, DWORD bytes) {
    // The division drops an incomplete last character. With 4-byte characters, 24 bytes holding
    // "COM3" and nulls give a view of 6, the null is found at 4, and "COM3" is returned; without a
    // null, find gives npos and substr keeps the whole view.
    std::wstring_view text(buffer, bytes / sizeof(WCHAR));
    return std::wstring(text.substr(0, text.find(L'\0')));
}

std::optional<std::wstring> ReadPortName(HKEY key) {
    WCHAR buffer[kValueBufferBytes / sizeof(WCHAR)] = {};
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    LONG result = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    // A value too long for the buffer fails here as well, with ERROR_MORE_DATA. The caller then
    // leaves the device out of both lists.
    if (result != static_cast<LONG>(ERROR_SUCCESS) || type != REG_SZ) {
        return std::nullopt;
    }
    return TextFrom(buffer, size < sizeof(buffer) ? size : sizeof(buffer));
}

std::wstring ReadDescription(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    WCHAR buffer[kValueBufferBytes / sizeof(WCHAR)] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_DEVICEDESC, nullptr,
                                           reinterpret_cast<BYTE*>(buffer), sizeof(buffer), nullptr)) {
        return L"";
    }
    // The number of bytes written was not asked for, so the whole buffer is passed; it was zeroed
    // above, and the text ends at its first null.
    return TextFrom(buffer, sizeof(buffer));
}

// For " Huawei " first stops at 1 and last at 7, so 6 characters are kept and "huawei" is
// returned. A text of blanks alone ends with first equal to last and gives an empty string.
std::wstring TrimmedLower(const std::wstring& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::iswspace(text[first])) {
        ++first;
    }
    while (last > first && std::iswspace(text[last - 1])) {
        --last;
    }
    std::wstring lower = text.substr(first, last - first);
    for (wchar_t& c : lower) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    return lower;
}

struct ProbeAnswer {
    std::wstring manufacturer;
    std::wstring model;
};

// The probe's own result is not looked at: a port that would not open answers nothing.
ProbeAnswer Probe(const std::wstring& portName) {
    auto probe = std::make_unique<CDummyModem>(portName);
    probe->Probe();
    ProbeAnswer answer{probe->GetManufacturer(), probe->GetModel()};
    // The port has to be released here: the driver created afterwards opens the same one in its
    // own Initialize.
    probe->Close();
    return answer;
}

// The driver is created but not initialized: its port stays closed until the owner calls
// Initialize. The caller owns the object.
CModem* NewDriver(CModemFinder::Driver driver, const std::wstring& portName) {
    switch (driver) {
        case CModemFinder::Driver::Huawei:
            return new CHuaweiModem(portName);
        case CModemFinder::Driver::HuaweiCDMA:
            return new CHuaweiCDMAModem(portName);
        case CModemFinder::Driver::Zte:
            return new CZTEModem(portName);
        case CModemFinder::Driver::None:
            break;
    }
    return nullptr;
}

}  // namespace

CModem* CModemFinder::CreateModem() {
    CLog::Instance()->Write(L"Info : Searching for modem\n");
    std::wstring manufacturer;
    std::wstring model;
    EnumeratePorts();
    bool matched = FindModem(manufacturer, model);
    // A stop during the search ends it without a verdict: the program is going, not missing a modem.
    if (IsStopRequested()) {
        return nullptr;
    }
    DriverChoice choice = ChooseDriver(matched, manufacturer, model);
    CLog::Instance()->Write(choice.logText);
    // m_foundIndex is used only when a driver was chosen, which takes a matched port and a
    // manufacturer, so FindModem has set it by then.
    return choice.driver == Driver::None ? nullptr : NewDriver(choice.driver, m_portNames[m_foundIndex]);
}

void CModemFinder::EnumeratePorts() {
    m_portNames.clear();
    m_descriptions.clear();
    HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                                            DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (devices == INVALID_HANDLE_VALUE) {
        return;
    }
    SP_DEVINFO_DATA device{};
    // SetupAPI checks the structure's size and refuses the enumeration if it is not set.
    device.cbSize = sizeof(device);
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
        if (key == INVALID_HANDLE_VALUE) {
            continue;
        }
        // Both lists grow together or not at all, which keeps one index valid for both. An
        // unreadable description still adds an empty entry; an unreadable port name adds neither.
        if (std::optional<std::wstring> portName = ReadPortName(key)) {
            m_portNames.push_back(*portName);
            m_descriptions.push_back(ReadDescription(devices, device));
        }
        RegCloseKey(key);
    }
    SetupDiDestroyDeviceInfoList(devices);
}

bool CModemFinder::FindModem(std::wstring& manufacturer, std::wstring& model) {
    const std::size_t count = m_descriptions.size();
    bool matched = false;
    bool answered = false;
    CLog* log = CLog::Instance();
    log->Write(L"Info : Ports List :\n");
    for (std::size_t index = 0; index < count && !IsStopRequested(); ++index) {
        log->Write(L"\t");
        log->Write(m_descriptions[index]);
        log->Write(L"\n");
        if (!IsControlPort(m_descriptions[index]) || index >= m_portNames.size()) {
            continue;
        }
        log->Write(L"Info : Modem Found\n");
        ProbeAnswer answer = Probe(m_portNames[index]);
        // Set even when the probe drew no answer, so that ChooseDriver can tell a silent modem
        // from a missing one.
        matched = true;
        // A silent port beside a working stick must not hide it: only an answer replaces an answer.
        if (!answer.manufacturer.empty() || !answered) {
            manufacturer = answer.manufacturer;
            model = answer.model;
            // Until a manufacturer is known, each probed port overwrites the last. For a silent
            // port 0, a Huawei at 1 and a silent port 2, the index goes to 0, then 1, and stays 1.
            m_foundIndex = static_cast<int>(index);
            answered = !answer.manufacturer.empty();
        }
    }
    return matched;
}

CModemFinder::DriverChoice CModemFinder::ChooseDriver(bool portMatched, const std::wstring& manufacturer,
                                                      const std::wstring& model) {
    if (!portMatched) {
        return {Driver::None, L"Error: No Modem Found\n"};
    }
    if (manufacturer.empty()) {
        return {Driver::None, L"Error : Modem didn't return a Manufacturer\n"};
    }
    // Only the maker is lowered. The model is searched as reported, so "EC169" has to appear in
    // capitals to select the CDMA driver, though it may stand anywhere in the text.
    std::wstring maker = TrimmedLower(manufacturer);
    if (maker.find(L"huawei") != std::wstring::npos) {
        bool cdma = model.find(L"EC169") != std::wstring::npos;
        return {cdma ? Driver::HuaweiCDMA : Driver::Huawei, L"Info : Creating a Huawei Modem\n"};
    }
    if (maker.find(L"zte") != std::wstring::npos) {
        return {Driver::Zte, L"Info : Creating a ZTE Modem\n"};
    }
    return {Driver::None, L"Error: Modem Unknown\n"};
}
