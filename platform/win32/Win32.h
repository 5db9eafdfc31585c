// The whole kernel and windowing layer in one include.
#pragma once

#include "win32/Comm.h"
#include "win32/CriticalSection.h"
#include "win32/Errors.h"
#include "win32/Kernel.h"
#include "win32/Messages.h"
#include "win32/SysTime.h"
#include "win32/Types.h"
