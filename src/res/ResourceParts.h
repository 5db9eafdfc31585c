// The pieces of the resource table, one file each, gathered by ToviskResources().
#pragma once

#include <span>

#include "mfc/ResourceData.h"

namespace tovisk::res {

mfc::DialogTemplate AboutDialogTemplate();
mfc::DialogTemplate MainDialogTemplate();
mfc::DialogTemplate TrafficDialogTemplate();
mfc::DialogTemplate HistoryDialogTemplate();
mfc::DialogTemplate SimPinDialogTemplate();
mfc::DialogTemplate NewProfileDialogTemplate();
std::span<const mfc::IconResource> Icons();

}  // namespace tovisk::res
