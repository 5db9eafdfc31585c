// Loaded with LD_PRELOAD into a pppd run as root on a machine without kernel PPP: opening
// /dev/ppp opens /dev/null, so pppd gets past its check for kernel PPP to `dryrun` and to its
// connect script. (A setuid program ignores LD_PRELOAD, so this works only for root.)
#include <dlfcn.h>
#include <fcntl.h>

#include <cstdarg>
#include <cstring>

namespace {

const char* Swapped(const char* path) {
    return path != nullptr && std::strcmp(path, "/dev/ppp") == 0 ? "/dev/null" : path;
}

using OpenFunction = int (*)(const char*, int, ...);

int CallNext(const char* name, const char* path, int flags, mode_t mode) {
    const auto next = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
    return next(Swapped(path), flags, mode);
}

mode_t ModeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

// NOLINTBEGIN(cert-dcl50-cpp, readability-inconsistent-declaration-parameter-name)
extern "C" int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return CallNext("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return CallNext("open64", path, flags, mode);
}
// NOLINTEND(cert-dcl50-cpp, readability-inconsistent-declaration-parameter-name)
