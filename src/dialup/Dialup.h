// The process-wide dial-up state, dialing with its progress callback, and the hang-up.
//
// The four globals are shared by the GUI thread, the dial-up service's thread and the connection
// monitor; each is atomic so that every write is a single store and no read races with it.
#pragma once

#include <atomic>
#include <string>

#include "mfc/Wnd.h"
#include "ras/Ras.h"
#include "win32/SysTime.h"

// Dial progress to g_pDialOwner's window: wParam the RASCONNSTATE, lParam the error code (0 none).
inline constexpr UINT WM_DIAL_PROGRESS = 10024;

// The connection being dialled or up; null when there is none.
extern std::atomic<HRASCONN> g_hRasConn;
// Receives WM_DIAL_PROGRESS; set by CPhonebookEntries::Load. Not owned.
extern std::atomic<CWnd*> g_pDialOwner;
extern std::atomic<BOOL> g_bConnected;
extern std::atomic<BOOL> g_bDialing;

// Starts an asynchronous dial; 1 when it has started. 0 when it has not: the reason has been shown
// in a message box and g_bDialing is clear.
int Dial(std::wstring entryName, std::wstring userName, std::wstring password);

// The dial-up service's notifier: keeps the flags and posts each report as WM_DIAL_PROGRESS.
void RasDialCallback(UINT message, RASCONNSTATE state, DWORD error);

// Hangs g_hRasConn up; on success forgets it, clears g_bConnected, posts RASCS_Disconnected with
// error 0 and returns 1. When the service refuses, changes nothing, posts nothing and returns 0.
int HangUp();

// The control port of the stick the dial-up belongs to (as discovery names it), from which a dial
// finds the stick's modem port as it is now.
void SetDialControlPort(const std::wstring& portName);
std::wstring DialControlPort();

// Takes on a link that an earlier run of the program left up, when there is no connection now: it
// becomes g_hRasConn and is reported RASCS_Connected like a dial that has just come up.
void TakeOnEarlierConnection();
// When the connection just reported RASCS_Connected came up, UTC: now, or the start of the pppd
// of a link taken on from an earlier run.
void GetConnectTime(SYSTEMTIME* time);

// The dial-up service's text for an error code, or "Error <code>" when it has none.
std::wstring DialErrorText(DWORD error);

// Posts WM_DIAL_PROGRESS to g_pDialOwner's window; nothing when there is no owner.
void PostDialProgress(RASCONNSTATE state, DWORD error);

// The owner window going away (its OnDestroy) clears g_pDialOwner if it still names `owner`. On
// return no report is being posted to it and none will be: reports that come later are dropped.
void ReleaseDialOwner(const CWnd* owner);
