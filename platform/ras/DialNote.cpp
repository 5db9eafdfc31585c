#include "ras/detail/DialNote.h"

#include "ras/PppdRas.h"
#include "win32/Text.h"

namespace tovisk::ras {

namespace {

// RasDialW checks the dial on the caller's thread, so the note is the caller's own.
thread_local std::wstring t_detail;

}  // namespace

namespace detail {

void SetDialNote(const std::string& note) {
    t_detail = tovisk::win32::FromUtf8(note);
}

}  // namespace detail

namespace pppd {

std::wstring LastDialNote() {
    return t_detail;
}

}  // namespace pppd

}  // namespace tovisk::ras
