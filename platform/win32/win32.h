// The whole kernel and windowing layer in one include.
#pragma once

#include "win32/CriticalSection.h"
#include "win32/comm.h"
#include "win32/errors.h"
#include "win32/kernel.h"
#include "win32/messages.h"
#include "win32/systime.h"
#include "win32/types.h"
