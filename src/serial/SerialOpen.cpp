// Opening, configuring and closing the link's port.
#include <utility>

#include "serial/DevicePath.h"
#include "serial/Serial.h"
#include "serial/StopThread.h"

int CSerial::Open(std::wstring portName) {
    // The reader hands every chunk to the modem; without one there is nobody to hand it to.
    if (m_pModem == nullptr) {
        return 0;
    }
    const std::wstring path = SerialDevicePath(std::move(portName));
    m_hPort = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED, nullptr);
    if (m_hPort == INVALID_HANDLE_VALUE) {
        return 0;
    }
    if (!GetCommTimeouts(m_hPort, &m_timeouts)) {
        return 0;
    }
    GetCommState(m_hPort, &m_dcb);
    // A port that refuses a setting still runs with what it has.
    Configure();
    m_hReaderThread = CreateThread(nullptr, 0, ReaderThread, this, 0, nullptr);
    if (m_hReaderThread == nullptr) {
        return 0;
    }
    m_hWriterThread = CreateThread(nullptr, 0, WriterThread, this, 0, nullptr);
    if (m_hWriterThread == nullptr) {
        return 0;
    }
    return 1;
}

void CSerial::Configure() {
    // 9600 8N1; the port's own mode and flow-control bits stay as the driver reported them.
    DCB dcb = m_dcb;
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = 9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    if (!SetCommState(m_hPort, &dcb)) {
        return;
    }
    // A 1 ms gap between bytes ends a read: the modem's answer arrives in one burst and is handed
    // on as soon as the burst is over.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 1;
    if (!SetCommTimeouts(m_hPort, &timeouts)) {
        return;
    }
    SetupComm(m_hPort, 2048, 1024);
}

void CSerial::Close() {
    SetEvent(m_hReaderStop);
    SetEvent(m_hWriterStop);
    WaitForThreadOrTerminate(m_hReaderThread);
    WaitForThreadOrTerminate(m_hWriterThread);
    CloseHandle(m_hReaderThread);
    CloseHandle(m_hWriterThread);
    CloseHandle(m_hReaderStop);
    CloseHandle(m_hWriterStop);
    CloseHandle(m_hSendEvent);
    CloseHandle(m_hPromptEvent);
    CloseHandle(m_hPort);
}
