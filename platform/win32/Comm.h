// Serial ports as files: CreateFileW on a port name, its settings and time-outs on termios,
// and overlapped ReadFile/WriteFile whose completion signals the caller's event.
//
// There is no I/O thread per port: a request that cannot finish at once is carried on by the
// threads that wait on its event (WaitForSingleObject, WaitForMultipleObjects, GetOverlappedResult
// with wait), which watch the port in the same poll() as everything else they wait for. So the
// thread that waits for a modem's answer is woken once, by the answer, and reads it itself. A read
// nobody waits for leaves the bytes in the tty until somebody does; a write that cannot finish at
// once is also carried on by one thread of the layer's, which runs only while there is such a
// write, so that it reaches the modem whether its writer still waits or not.
//
// Port names: "\\.\NAME" and "NAME" map to /dev/NAME ("ttyUSB2" -> /dev/ttyUSB2), "COMn" to
// /dev/ttyS<n-1>, and an absolute path (with or without the "\\.\" prefix) is used as it is.
// A port is opened exclusively (TIOCEXCL and an advisory lock), raw, with CLOCAL | CREAD.
#pragma once

#include "win32/Errors.h"
#include "win32/Types.h"

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;

inline constexpr BYTE NOPARITY = 0;
inline constexpr BYTE ODDPARITY = 1;
inline constexpr BYTE EVENPARITY = 2;
inline constexpr BYTE ONESTOPBIT = 0;
inline constexpr BYTE ONE5STOPBITS = 1;
inline constexpr BYTE TWOSTOPBITS = 2;

// Port settings. Only the fields the system sets are acted upon; the others are carried through.
struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};

// The layer keeps its own bookkeeping in Internal/InternalHigh; callers only set hEvent.
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, SECURITY_ATTRIBUTES* attributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

BOOL GetCommState(HANDLE file, DCB* dcb);
BOOL SetCommState(HANDLE file, DCB* dcb);
BOOL GetCommTimeouts(HANDLE file, COMMTIMEOUTS* timeouts);
BOOL SetCommTimeouts(HANDLE file, COMMTIMEOUTS* timeouts);
BOOL SetupComm(HANDLE file, DWORD inQueue, DWORD outQueue);

// With an OVERLAPPED record whose hEvent is an event (else FALSE with ERROR_INVALID_PARAMETER, or
// ERROR_INVALID_HANDLE for a handle that is no event): TRUE when done at once, else FALSE with
// ERROR_IO_PENDING, the event reset, and the request carried on while somebody waits on the event,
// which is set when it ends. The record, and a read's buffer, must stay valid until the request
// completes or is cancelled (CancelIo, CloseHandle); a write copies its bytes when issued, so its
// buffer may go at once. Requests of one direction end in the order they were issued: a write
// still pending when its writer stopped waiting goes out before the next one does.
//
// A read ends when its buffer is full or at its total time-out; with ReadIntervalTimeout set, also
// once it has bytes and the line has then been quiet for that long, and at once when it holds a
// line end (CR or LF) and nothing more has arrived, so that a line reaches its reader as soon as it
// is whole, however closely the modem spaces its bytes.
//
// A vanished device (the tty hangs up or reports an error to poll(), a read gives 0 bytes after
// poll() said it was readable, a read or write fails with EIO, ENXIO or ENODEV) ends every pending
// request with ERROR_DEVICE_NOT_CONNECTED, except that a read holding bytes succeeds with them.
// From then on the port stays failed: every ReadFile and WriteFile fails at once with
// ERROR_DEVICE_NOT_CONNECTED and the tty is never polled again, until the handle is closed. No
// other error gives that code, so a caller can tell a pulled-out modem from a passing fault.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead, OVERLAPPED* overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten, OVERLAPPED* overlapped);
BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* bytesTransferred, BOOL wait);
// Ends the calling thread's requests on the port with ERROR_OPERATION_ABORTED before it returns.
BOOL CancelIo(HANDLE file);

// The file a port name stands for, by the rules above ("ttyUSB2" gives "/dev/ttyUSB2"), written to
// `targetPath` as a list of one name ended by two nulls. The characters written, nulls included; 0
// with ERROR_FILE_NOT_FOUND for a name that stands for no file, ERROR_INSUFFICIENT_BUFFER when
// `maxChars` is too small.
DWORD QueryDosDeviceW(LPCWSTR deviceName, LPWSTR targetPath, DWORD maxChars);
