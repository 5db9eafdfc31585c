/*
 * Splits raw reads into lines; `pending` carries the unfinished line between calls, so one link
 * must keep passing the same string.
 */
#include "atlines/LineFraming.h"

#include <algorithm>

std::vector<std::string> TakeLines(std::string& pending, std::string_view chunk) {
    std::vector<std::string> lines;
    const char* p = chunk.data();
    const char* const end = p + chunk.size();
    while (p != end) {
        const char* const stop =
            std::find_if(p, end, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
        pending.append(p, stop);
        if (stop == end) {
            break;
        }
        // With "AT" pending and the chunk "\r\nOK\r", the CR emits "AT", the LF finds `pending`
        // empty and adds nothing, and the last CR emits "OK".
        if (*stop != '\0' && !pending.empty()) {
            lines.push_back(std::move(pending));
            pending.clear();
        }
        p = stop + 1;
    }
    if (pending.size() > kMaxPendingLine) {
        lines.push_back(std::move(pending));
        pending.clear();
    }
    return lines;
}
