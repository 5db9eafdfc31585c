// Message maps: each window class lists the messages it handles, and the framework looks a message up
// in the class's map, then in its base classes' maps, before the default handling gets it.
//
//     BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//         ON_WM_PAINT()
//         ON_BN_CLICKED(IDC_CONNECT, &CMyDlg::OnBnClickedConnect)
//         ON_MESSAGE(WM_MODEM_STATUS, &CMyDlg::OnModemStatus)
//     END_MESSAGE_MAP()
//
// Each entry is a small function that unpacks the message's parameters and calls the handler
// through the class's own type, so a handler of the wrong shape does not compile.
#pragma once

#include "mfc/Types.h"
#include "user32/User32.h"

class CCmdTarget;
class CDC;

struct AFX_MSGMAP_ENTRY {
    UINT message;
    UINT code;  // WM_COMMAND: the notification code (BN_CLICKED, 0 for menus); WM_NOTIFY: NMHDR::code
    UINT id;    // WM_COMMAND and WM_NOTIFY: the control or command number
    LRESULT (*handler)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);  // null ends the map
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root of the hierarchy
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// True when `entry` is the one for this message (for WM_COMMAND and WM_NOTIFY also its code and id).
bool MessageMapEntryMatches(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam);

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { \
        return GetThisMessageMap();                     \
    }                                                   \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {   \
        using ThisClass [[maybe_unused]] = theClass;    \
        using TheBaseClass = baseClass;                 \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {
#define END_MESSAGE_MAP()                                                                        \
    { 0, 0, 0, nullptr }                                                                         \
    }                                                                                            \
    ;                                                                                            \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]}; \
    return &messageMap;                                                                          \
    }

#define AFX_MSG_ENTRY(message, code, id, body)                                                           \
    {(message), (code), static_cast<UINT>(id),                                                           \
     [](CCmdTarget* target, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam) -> LRESULT { \
         body                                                                                            \
     }},

#define AFX_SELF (static_cast<ThisClass*>(target))

#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, 0, 0, AFX_SELF->OnPaint(); return 0;)
#define ON_WM_ERASEBKGND()                  \
    AFX_MSG_ENTRY(WM_ERASEBKGND, 0, 0, {    \
        CDC dc(ParamAs<HDC>(wParam));       \
        return AFX_SELF->OnEraseBkgnd(&dc); \
    })
#define ON_WM_TIMER() \
    AFX_MSG_ENTRY(WM_TIMER, 0, 0, AFX_SELF->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;)
#define ON_WM_MOUSEMOVE()                                                                    \
    AFX_MSG_ENTRY(WM_MOUSEMOVE, 0, 0,                                                        \
                  AFX_SELF->OnMouseMove(static_cast<UINT>(wParam),                           \
                                        CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); \
                  return 0;)
#define ON_WM_MOUSELEAVE() AFX_MSG_ENTRY(WM_MOUSELEAVE, 0, 0, AFX_SELF->OnMouseLeave(); return 0;)
#define ON_WM_SIZE()                                                                                       \
    AFX_MSG_ENTRY(WM_SIZE, 0, 0,                                                                           \
                  AFX_SELF->OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)), \
                                   HIWORD(static_cast<std::uintptr_t>(lParam)));                           \
                  return 0;)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, 0, 0, AFX_SELF->OnClose(); return 0;)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, 0, 0, AFX_SELF->OnDestroy(); return 0;)
#define ON_WM_SYSCOMMAND() \
    AFX_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, AFX_SELF->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;)
#define ON_WM_QUERYDRAGICON() \
    AFX_MSG_ENTRY(WM_QUERYDRAGICON, 0, 0, return reinterpret_cast<LRESULT>(AFX_SELF->OnQueryDragIcon());)

// A button's click, and a command from a menu or an accelerator (both arrive as WM_COMMAND, code 0).
#define ON_BN_CLICKED(id, memberFxn) \
    AFX_MSG_ENTRY(WM_COMMAND, BN_CLICKED, id, (AFX_SELF->*(memberFxn))(); return 0;)
#define ON_CBN_SELCHANGE(id, memberFxn) \
    AFX_MSG_ENTRY(WM_COMMAND, CBN_SELCHANGE, id, (AFX_SELF->*(memberFxn))(); return 0;)
#define ON_COMMAND(id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, 0, id, (AFX_SELF->*(memberFxn))(); return 0;)
// Any message by number; the handler takes wParam and lParam and gives the result.
#define ON_MESSAGE(message, memberFxn) \
    AFX_MSG_ENTRY(message, 0, 0, return (AFX_SELF->*(memberFxn))(wParam, lParam);)
// A control's WM_NOTIFY; the handler takes the notification and where to put the result.
#define ON_NOTIFY(code, id, memberFxn)                              \
    AFX_MSG_ENTRY(WM_NOTIFY, static_cast<UINT>(code), id, {         \
        LRESULT result = 0;                                         \
        (AFX_SELF->*(memberFxn))(ParamAs<NMHDR*>(lParam), &result); \
        return result;                                              \
    })
