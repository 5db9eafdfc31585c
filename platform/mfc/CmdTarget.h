// The root of the framework's classes that receive messages and commands through a message map.
#pragma once

#include "mfc/MessageMap.h"

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Runs the first entry of this class's map, or of its bases' maps in order, that matches the
    // message; false when none does.
    bool DispatchFromMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Whether some map of the class has an entry for the message (any code and id).
    bool HandlesMessage(UINT message) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
