// A user's build: the program runs as it is.
#include "app/ProgramHook.h"

IProgramHook* ProgramHook() {
    return nullptr;
}
