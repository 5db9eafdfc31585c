#include "ras/detail/RefusalDetail.h"

#include "ras/PppdRas.h"
#include "win32/text.h"

namespace tovisk::ras {

namespace {

// RasDialW refuses on the caller's thread, so the detail is the caller's own.
thread_local std::wstring t_detail;

}  // namespace

namespace detail {

void SetRefusalDetail(const std::string& detail) {
    t_detail = tovisk::platform::FromUtf8(detail);
}

}  // namespace detail

namespace pppd {

std::wstring LastRefusalDetail() {
    return t_detail;
}

}  // namespace pppd

}  // namespace tovisk::ras
