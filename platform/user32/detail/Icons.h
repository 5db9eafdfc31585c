// For implementers inside the framework: icons of the program's resources as pictures.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "user32/User32.h"

struct HICON__ {
    QImage image;
};

namespace tovisk::user32::detail {

constexpr int kIconSize = 32;

// The icon's picture scaled to `size` square pixels; an empty picture for null.
QPixmap IconPixmap(HICON icon, int size);
// A window icon made of a small and a big picture (either may be null).
QIcon WindowIcon(HICON small, HICON big);

}  // namespace tovisk::user32::detail
