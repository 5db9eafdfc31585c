// Strings and icons of the program's resource module.
#include <QPainter>
#include <algorithm>
#include <cwchar>
#include <map>

#include "gdi/detail/DeviceContext.h"
#include "user32/detail/Icons.h"

namespace tovisk::user32::detail {

// Looks up strings and icons by number in the current resource module and turns icons into Qt
// images. LoadIconW decodes an icon's PNG on first use and keeps the handle in a map; IconPixmap
// and WindowIcon read the image behind such a handle, and DrawIcon paints it through the context's
// painter. A missing module or resource gives 0 or null, not an error code.
QPixmap IconPixmap(HICON icon, int size) {
    if (icon == nullptr || icon->image.isNull()) {
        return {};
    }
    return QPixmap::fromImage(
        icon->image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QIcon WindowIcon(HICON small, HICON big) {
    QIcon icon;
    for (HICON each : {small, big}) {
        if (each != nullptr && !each->image.isNull()) {
            // Each image goes in at its own size, leaving Qt to pick the better match for the size
            // it needs. Null or empty icons are skipped, so the result may be an empty QIcon.
            icon.addPixmap(QPixmap::fromImage(each->image));
        }
    }
    return icon;
}

}  // namespace tovisk::user32::detail

namespace {

// A resource name is its number in the low word of the pointer.
int ResourceNumber(LPCWSTR name) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(name) & 0xFFFF);
}

}  // namespace

int LoadStringW(HINSTANCE /*instance*/, UINT id, LPWSTR buffer, int maxCount) {
    const tovisk::mfc::ResourceModule* module = tovisk::mfc::GetResourceModule();
    if (module == nullptr || buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    const auto found =
        std::find_if(module->strings.begin(), module->strings.end(),
                     [id](const tovisk::mfc::StringResource& string) { return string.id == id; });
    if (found == module->strings.end() || found->text == nullptr) {
        // An unknown id still leaves a terminated, empty string in the buffer, whereas the early
        // return above leaves the buffer untouched.
        buffer[0] = L'\0';
        return 0;
    }
    // One place is kept for the terminator: with maxCount 5, "Settings" is cut to "Sett", the
    // terminator goes to index 4 and 4 is returned.
    const auto copied = std::min(std::wcslen(found->text), static_cast<std::size_t>(maxCount - 1));
    std::wmemcpy(buffer, found->text, copied);
    buffer[copied] = L'\0';
    return static_cast<int>(copied);
}

HICON LoadIconW(HINSTANCE /*instance*/, LPCWSTR name) {
    const tovisk::mfc::ResourceModule* module = tovisk::mfc::GetResourceModule();
    if (module == nullptr) {
        return nullptr;
    }
    // Resource icons are shared: every load of one number gives the same handle, never freed.
    static auto* loaded = new std::map<std::pair<const tovisk::mfc::ResourceModule*, int>, HICON>;
    const int id = ResourceNumber(name);
    // The module is part of the key, so the same number in another module is a different icon.
    if (const auto cached = loaded->find({module, id}); cached != loaded->end()) {
        return cached->second;
    }
    const auto found = std::find_if(module->icons.begin(), module->icons.end(),
                                    [id](const tovisk::mfc::IconResource& icon) { return icon.id == id; });
    if (found == module->icons.end()) {
        return nullptr;
    }
    QImage image;
    if (!image.loadFromData(found->png.data(), static_cast<int>(found->png.size()), "PNG")) {
        // Failures are not stored in the map, so the next call for this number tries again.
        return nullptr;
    }
    auto* icon = new HICON__{image};
    loaded->emplace(std::make_pair(module, id), icon);
    return icon;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    QPainter* painter = tovisk::gdi::detail::PainterOf(dc);
    if (icon == nullptr || dc == nullptr) {
        return FALSE;
    }
    // A context without a painter only measures; nothing is drawn, yet the call still succeeds.
    if (painter != nullptr) {
        painter->drawPixmap(x, y,
                            tovisk::user32::detail::IconPixmap(icon, tovisk::user32::detail::kIconSize));
    }
    return TRUE;
}
