// Finds a resource of the compiled-in table by its number, as the framework's loaders do.
#pragma once

#include <algorithm>
#include <span>

#include "res/Resources.h"

template <typename T>
const T* FindResource(std::span<const T> table, long id) {
    auto found = std::find_if(table.begin(), table.end(), [id](const T& item) { return item.id == id; });
    return found == table.end() ? nullptr : &*found;
}
