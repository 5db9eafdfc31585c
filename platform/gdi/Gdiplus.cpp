// GDI+ tokens.
#include "gdi/Gdiplus.h"

#include <mutex>
#include <set>

namespace {

std::mutex g_lock;
std::set<ULONG_PTR> g_tokens;
ULONG_PTR g_nextToken = 1;

}  // namespace

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
    // Without the background thread the caller must take the hooks that replace it.
    if (token == nullptr || input == nullptr || input->GdiplusVersion != 1 ||
        (input->SuppressBackgroundThread != FALSE && output == nullptr)) {
        return InvalidParameter;
    }
    const std::lock_guard lock(g_lock);
    *token = g_nextToken++;
    g_tokens.insert(*token);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
    const std::lock_guard lock(g_lock);
    g_tokens.erase(token);
}

}  // namespace Gdiplus

namespace tovisk::gdi {

int GdiplusStartupCount() {
    const std::lock_guard lock(g_lock);
    return static_cast<int>(g_tokens.size());
}

}  // namespace tovisk::gdi
