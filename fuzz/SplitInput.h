// Cutting a fuzz input into the pieces a target feeds one at a time.
#pragma once

#include <string_view>
#include <vector>

// The pieces between the separators, empty ones included, so that an input is read the same way
// whatever its pieces hold.
inline std::vector<std::string_view> SplitAt(std::string_view input, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t end = input.find(separator); end != std::string_view::npos;
         end = input.find(separator)) {
        pieces.push_back(input.substr(0, end));
        input.remove_prefix(end + 1);
    }
    pieces.push_back(input);
    return pieces;
}
