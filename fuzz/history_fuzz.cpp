// The History file's reader over arbitrary file contents: it takes any text, and whatever records
// it finds, byte counts anywhere in 64 bits among them, survive being written and read back, one by
// one and as a whole file, with no written line longer than the format's longest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "history/HistoryFormat.h"

namespace {

bool SameRecord(const HistoryRecord& a, const HistoryRecord& b) {
    return a.startTime.dwHighDateTime == b.startTime.dwHighDateTime &&
           a.startTime.dwLowDateTime == b.startTime.dwLowDateTime &&
           a.endTime.dwHighDateTime == b.endTime.dwHighDateTime &&
           a.endTime.dwLowDateTime == b.endTime.dwLowDateTime && a.bytesReceived == b.bytesReceived &&
           a.bytesSent == b.bytesSent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<HistoryRecord> records =
        ParseHistoryText(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string file;
    for (const HistoryRecord& record : records) {
        const std::string line = FormatHistoryLine(record);
        Require(line.size() <= kLongestHistoryLine + 1, "a written line fits the format's longest");
        const std::vector<HistoryRecord> again = ParseHistoryText(line);
        Require(again.size() == 1 && SameRecord(again.front(), record),
                "a written line reads back as its record");
        file += line;
    }
    const std::vector<HistoryRecord> reloaded = ParseHistoryText(file);
    Require(reloaded.size() == records.size(), "a written file reads back every record");
    for (std::size_t i = 0; i < records.size(); ++i) {
        Require(SameRecord(reloaded[i], records[i]), "a written file reads back in order");
    }
    return 0;
}
