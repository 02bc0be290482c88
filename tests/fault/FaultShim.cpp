// A preloaded library that fails one chosen mutating file-system call of a process, the way a full
// disk, a failed sync or a failed rename would: the fault sweep of tests/fault runs each command once
// to count these points, then once for each of them with that point failing.
//
// Counted are the calls that change what lies in the state folder ($ZUN_HOME): writes, syncs,
// truncations, renames, links, unlinks, new folders and files. The log folder and the service's
// request journal are left out: they are the test's witnesses, not the state. A call whose effect
// would not depend on the disk (an unlink of nothing, a folder that already exists, an open of a
// file that already exists) is not a point.
//
//   ZUN_FAULT_LOG  a file to which each point adds a line: "<n> <call> <path>", and " FAILED" on the
//                  one that failed
//   ZUN_FAULT_AT   the point that fails (1 is the first); without it none fails
//
// Both are read once at load and taken out of the environment, with LD_PRELOAD, so that the
// programs' children (zun-worker) run unfaulted. Nothing here uses Qt or allocates after load: the
// calls come from any thread, and from Qt's own signal handling.
#undef _FORTIFY_SOURCE

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr int MaxCachedFd = 4096;
enum FdKind : unsigned char { FdUnknown = 0, FdInside, FdOutside };

char g_home[PATH_MAX];
size_t g_homeLength = 0;
char g_realHome[PATH_MAX];
size_t g_realHomeLength = 0;
int g_log = -1;
long g_failAt = 0;
std::atomic<long> g_points{0};
std::atomic<unsigned char> g_fdKinds[MaxCachedFd];

template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

#define REAL(name) static const auto real_##name = real<decltype(&::name)>(#name)

// The part of `path` below the folder of `length` characters, or null when it is not below it.
const char* below(const char* path, const char* folder, size_t length) {
    if (length == 0 || std::strncmp(path, folder, length) != 0)
        return nullptr;
    if (path[length] == '\0')
        return path + length;
    return path[length] == '/' ? path + length + 1 : nullptr;
}

bool isWitness(const char* relative) {
    if (std::strncmp(relative, "logs", 4) == 0 && (relative[4] == '\0' || relative[4] == '/'))
        return true;
    return std::strcmp(relative, "service/journal.jsonl") == 0;
}

bool insideState(const char* path) {
    const char* relative = below(path, g_home, g_homeLength);
    if (!relative)
        relative = below(path, g_realHome, g_realHomeLength);
    return relative && !isWitness(relative);
}

// The absolute form of `path` as seen from the folder `dirFd`; false when it cannot be made.
bool absolute(int dirFd, const char* path, char* out) {
    if (!path)
        return false;
    if (path[0] == '/')
        return std::snprintf(out, PATH_MAX, "%s", path) < PATH_MAX;
    char folder[PATH_MAX];
    if (dirFd == AT_FDCWD) {
        if (!getcwd(folder, sizeof folder))
            return false;
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
        const ssize_t length = readlink(link, folder, sizeof folder - 1);
        if (length < 0)
            return false;
        folder[length] = '\0';
    }
    return std::snprintf(out, PATH_MAX, "%s/%s", folder, path) < PATH_MAX;
}

bool fdPath(int fd, char* out) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, out, PATH_MAX - 1);
    if (length < 0)
        return false;
    out[length] = '\0';
    return true;
}

void forgetFd(int fd) {
    if (fd >= 0 && fd < MaxCachedFd)
        g_fdKinds[fd].store(FdUnknown);
}

bool fdInside(int fd) {
    if (g_log < 0 && g_failAt == 0)
        return false;
    const bool cached = fd >= 0 && fd < MaxCachedFd;
    if (cached && g_fdKinds[fd].load() != FdUnknown)
        return g_fdKinds[fd].load() == FdInside;
    char path[PATH_MAX];
    const bool inside = fdPath(fd, path) && insideState(path);
    if (cached)
        g_fdKinds[fd].store(inside ? FdInside : FdOutside);
    return inside;
}

// Counts one point; true when it is the one that fails.
bool point(const char* call, const char* path) {
    const long number = g_points.fetch_add(1) + 1;
    const bool fails = number == g_failAt;
    if (g_log >= 0) {
        char line[PATH_MAX + 96];
        const int length =
            std::snprintf(line, sizeof line, "%ld %s %s%s\n", number, call, path, fails ? " FAILED" : "");
        REAL(write);
        if (length > 0)
            real_write(g_log, line, std::min<size_t>(size_t(length), sizeof line - 1));
    }
    return fails;
}

// A point of a call on the file `fd`: true when it fails (errno is set then).
bool fdFault(int fd, const char* call, int error) {
    if (!fdInside(fd))
        return false;
    char path[PATH_MAX];
    if (!fdPath(fd, path))
        std::snprintf(path, sizeof path, "fd %d", fd);
    if (!point(call, path))
        return false;
    errno = error;
    return true;
}

bool exists(const char* path) {
    struct stat status;
    return lstat(path, &status) == 0;
}

enum class Need { Any, Missing, Present };

// A point of a call on the path `path` below `dirFd`: true when it fails (errno is set then).
bool pathFault(int dirFd, const char* path, const char* call, Need need) {
    if (g_log < 0 && g_failAt == 0)
        return false;
    char full[PATH_MAX];
    if (!absolute(dirFd, path, full) || !insideState(full))
        return false;
    if ((need == Need::Missing && exists(full)) || (need == Need::Present && !exists(full)))
        return false;
    if (!point(call, full))
        return false;
    errno = ENOSPC;
    return true;
}

bool creates(int flags) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// An open that makes a file: a named one only when it is not there yet, an unnamed one in its
// folder always.
bool openFault(int dirFd, const char* path, int flags, const char* call) {
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return pathFault(dirFd, path, call, Need::Any);
    return (flags & O_CREAT) != 0 && pathFault(dirFd, path, call, Need::Missing);
}

mode_t modeOf(int flags, va_list arguments) {
    return creates(flags) ? mode_t(va_arg(arguments, int)) : 0;
}

int opened(int fd) {
    forgetFd(fd);
    return fd;
}

__attribute__((constructor)) void load() {
    const char* home = std::getenv("ZUN_HOME");
    if (home && std::snprintf(g_home, sizeof g_home, "%s", home) < int(sizeof g_home)) {
        g_homeLength = std::strlen(g_home);
        while (g_homeLength > 1 && g_home[g_homeLength - 1] == '/')
            g_home[--g_homeLength] = '\0';
        if (realpath(g_home, g_realHome))
            g_realHomeLength = std::strlen(g_realHome);
    }
    if (const char* at = std::getenv("ZUN_FAULT_AT"))
        g_failAt = std::strtol(at, nullptr, 10);
    if (const char* log = std::getenv("ZUN_FAULT_LOG")) {
        REAL(open);
        g_log = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
    unsetenv("ZUN_FAULT_AT");
    unsetenv("ZUN_FAULT_LOG");
    unsetenv("LD_PRELOAD");
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
    REAL(write);
    return count > 0 && fdFault(fd, "write", ENOSPC) ? -1 : real_write(fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    REAL(pwrite);
    return count > 0 && fdFault(fd, "pwrite", ENOSPC) ? -1 : real_pwrite(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
    REAL(pwrite64);
    return count > 0 && fdFault(fd, "pwrite64", ENOSPC) ? -1 : real_pwrite64(fd, buffer, count, offset);
}

ssize_t writev(int fd, const struct iovec* vector, int count) {
    REAL(writev);
    return fdFault(fd, "writev", ENOSPC) ? -1 : real_writev(fd, vector, count);
}

ssize_t pwritev(int fd, const struct iovec* vector, int count, off_t offset) {
    REAL(pwritev);
    return fdFault(fd, "pwritev", ENOSPC) ? -1 : real_pwritev(fd, vector, count, offset);
}

ssize_t pwritev64(int fd, const struct iovec* vector, int count, off64_t offset) {
    REAL(pwritev64);
    return fdFault(fd, "pwritev64", ENOSPC) ? -1 : real_pwritev64(fd, vector, count, offset);
}

int fsync(int fd) {
    REAL(fsync);
    return fdFault(fd, "fsync", EIO) ? -1 : real_fsync(fd);
}

int fdatasync(int fd) {
    REAL(fdatasync);
    return fdFault(fd, "fdatasync", EIO) ? -1 : real_fdatasync(fd);
}

int syncfs(int fd) {
    REAL(syncfs);
    return fdFault(fd, "syncfs", EIO) ? -1 : real_syncfs(fd);
}

int ftruncate(int fd, off_t length) {
    REAL(ftruncate);
    return fdFault(fd, "ftruncate", ENOSPC) ? -1 : real_ftruncate(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    REAL(ftruncate64);
    return fdFault(fd, "ftruncate64", ENOSPC) ? -1 : real_ftruncate64(fd, length);
}

int rename(const char* from, const char* to) {
    REAL(rename);
    return pathFault(AT_FDCWD, to, "rename", Need::Any) ? -1 : real_rename(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    REAL(renameat);
    return pathFault(toDir, to, "renameat", Need::Any) ? -1 : real_renameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    REAL(renameat2);
    return pathFault(toDir, to, "renameat2", Need::Any) ? -1
                                                        : real_renameat2(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
    REAL(link);
    return pathFault(AT_FDCWD, to, "link", Need::Missing) ? -1 : real_link(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    REAL(linkat);
    return pathFault(toDir, to, "linkat", Need::Missing) ? -1 : real_linkat(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    REAL(unlink);
    return pathFault(AT_FDCWD, path, "unlink", Need::Present) ? -1 : real_unlink(path);
}

int unlinkat(int dirFd, const char* path, int flags) {
    REAL(unlinkat);
    return pathFault(dirFd, path, "unlinkat", Need::Present) ? -1 : real_unlinkat(dirFd, path, flags);
}

int rmdir(const char* path) {
    REAL(rmdir);
    return pathFault(AT_FDCWD, path, "rmdir", Need::Present) ? -1 : real_rmdir(path);
}

int mkdir(const char* path, mode_t mode) {
    REAL(mkdir);
    return pathFault(AT_FDCWD, path, "mkdir", Need::Missing) ? -1 : real_mkdir(path, mode);
}

int mkdirat(int dirFd, const char* path, mode_t mode) {
    REAL(mkdirat);
    return pathFault(dirFd, path, "mkdirat", Need::Missing) ? -1 : real_mkdirat(dirFd, path, mode);
}

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    REAL(open);
    if (openFault(AT_FDCWD, path, flags, "open"))
        return -1;
    return opened(real_open(path, flags, mode));
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    REAL(open64);
    if (openFault(AT_FDCWD, path, flags, "open64"))
        return -1;
    return opened(real_open64(path, flags, mode));
}

int openat(int dirFd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    REAL(openat);
    if (openFault(dirFd, path, flags, "openat"))
        return -1;
    return opened(real_openat(dirFd, path, flags, mode));
}

int openat64(int dirFd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    REAL(openat64);
    if (openFault(dirFd, path, flags, "openat64"))
        return -1;
    return opened(real_openat64(dirFd, path, flags, mode));
}

int close(int fd) {
    REAL(close);
    forgetFd(fd);
    return real_close(fd);
}

int dup2(int from, int to) {
    REAL(dup2);
    forgetFd(to);
    return real_dup2(from, to);
}

int dup3(int from, int to, int flags) {
    REAL(dup3);
    forgetFd(to);
    return real_dup3(from, to, flags);
}

} // extern "C"
