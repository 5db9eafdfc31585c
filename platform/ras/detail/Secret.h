// For implementers inside the layer: passwords are wiped from memory once they have been handed on.
#pragma once

#include <cstddef>
#include <string>

namespace tovisk::ras::detail {

// Overwrites the bytes in a way the compiler may not drop as a dead store.
void WipeBytes(void* data, std::size_t size);

template <class Char>
void Wipe(std::basic_string<Char>& text) {
    WipeBytes(text.data(), text.size() * sizeof(Char));
    text.clear();
}

// A text that is wiped when it goes.
template <class Char>
struct Secret {
    Secret() = default;
    explicit Secret(std::basic_string<Char> text) : value(std::move(text)) {}
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    ~Secret() { Wipe(value); }

    std::basic_string<Char> value;
};

}  // namespace tovisk::ras::detail
