// GDI+ start-up and shutdown, and the results of its calls. The drawing calls (GdiplusFlat.h) go
// through QPainter on a paint context; the start-up only keeps the tokens, so that a shutdown can be
// checked against its start-up.
#pragma once

#include "win32/Types.h"

namespace Gdiplus {

enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2, NotImplemented = 6, FontFamilyNotFound = 14 };

struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
    void* NotificationHook;
    void* NotificationUnhook;
};

// Ok and a new token for version 1; InvalidParameter for another version, or for a suppressed
// background thread without an output record.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Ends the start-up of `token`; unknown tokens are ignored.
void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus

namespace tovisk::gdi {

// How many start-ups have not been shut down.
int GdiplusStartupCount();

}  // namespace tovisk::gdi
