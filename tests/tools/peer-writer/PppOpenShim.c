/* Preloaded into a root pppd on machines without kernel PPP: opening /dev/ppp opens /dev/null, so
 * pppd passes its kernel check and goes on to print its options (dryrun). A setuid pppd ignores
 * LD_PRELOAD, so this works only when the test runs pppd as root. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>

static const char* Redirected(const char* path) {
    /* Only the exact path is swapped. Every other one, NULL included, goes through untouched, so
       the real function deals with it as usual. */
    return path != NULL && strcmp(path, "/dev/ppp") == 0 ? "/dev/null" : path;
}

static mode_t ModeOf(int flags, va_list arguments) {
    /* The mode is an optional argument of open, given when a file may be created. Otherwise 0 is
       passed on, which the real function ignores. */
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
}

/* Defines a replacement under the function's own name. RTLD_NEXT looks past this library to the
   next definition, normally the one in libc; a plain lookup could find the shim again and recurse
   without end. The pointer is kept for later calls. */
#define TOVISK_OPEN_SHIM(name)                                                   \
    int name(const char* path, int flags, ...) {                                 \
        static int (*real)(const char*, int, ...);                               \
        va_list arguments;                                                       \
        va_start(arguments, flags);                                              \
        const mode_t mode = ModeOf(flags, arguments);                            \
        va_end(arguments);                                                       \
        if (real == NULL) {                                                      \
            real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #name);      \
        }                                                                        \
        return real(Redirected(path), flags, mode);                              \
    }

/* The same with a folder descriptor in front, which is passed on as given; it has no effect on an
   absolute path such as /dev/null. */
#define TOVISK_OPENAT_SHIM(name)                                                 \
    int name(int folder, const char* path, int flags, ...) {                     \
        static int (*real)(int, const char*, int, ...);                          \
        va_list arguments;                                                       \
        va_start(arguments, flags);                                              \
        const mode_t mode = ModeOf(flags, arguments);                            \
        va_end(arguments);                                                       \
        if (real == NULL) {                                                      \
            real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, #name); \
        }                                                                        \
        return real(folder, Redirected(path), flags, mode);                      \
    }

/* Programs built for large files may call the names ending in 64, and those are separate symbols,
   so each name needs its own definition. */
TOVISK_OPEN_SHIM(open)
TOVISK_OPEN_SHIM(open64)
TOVISK_OPENAT_SHIM(openat)
TOVISK_OPENAT_SHIM(openat64)
