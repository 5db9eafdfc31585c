// The dial-up phonebook entry names a modem driver offers, in the dial-up service's order.
#pragma once

#include <string>
#include <vector>

#include "win32/Types.h"

class CWnd;

class CPhonebookEntries {
public:
    // Lists the entries and makes `owner` the receiver of dial progress; 1 on success, 0 on failure.
    int Load(CWnd* owner);

    int GetCount() const { return m_count; }
    // The name at `index`; empty when the index is out of range.
    std::wstring GetName(int index) const;

private:
    // The count the first enumeration reported, and as many empty names.
    void MakeSlots(DWORD count);
    // The final enumeration into a buffer of the reported size; the names fill the slots in order.
    int FillNames(DWORD byteSize);

    int m_count = 0;
    std::vector<std::wstring> m_names;
};
