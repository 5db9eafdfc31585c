// The program's resources, compiled in: dialog templates, the tray menu, the string table, the icons
// and the version block. The program hands this table to the framework before any window exists.
#pragma once

#include "mfc/ResourceData.h"

const tovisk::mfc::ResourceModule* ToviskResources();
