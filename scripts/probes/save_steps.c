// Preloaded into the game by the kill loop (LD_PRELOAD): watches the file steps of a save
// of prefs.json and can stop the process dead at one of them.
//
//   SNIPER_KILL_STEP=open|write|fsync|rename|dirfsync   the step to stop at
//   SNIPER_KILL_AT=N                                    its N-th occurrence (from 1)
//   SNIPER_SAVE_RECORD=DIR                              keep DIR/pending.json (the text being
//                                                       saved, copied before its rename) and
//                                                       DIR/last.json (the last save whose
//                                                       rename completed)
//
// The kill lands before the step's own call, so each step is seen both undone (here) and
// done (at the next step). The probe then checks that prefs.json holds exactly the last
// completed save, or the one in flight.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kMaxFds = 1024 };
static char tempFds[kMaxFds];  // 1: a prefs.json.tmp-* file being written
static long seen;
static const char* killStep;
static long killAt;
static const char* record;

static int (*realOpenat)(int, const char*, int, ...);
static ssize_t (*realWrite)(int, const void*, size_t);
static int (*realFsync)(int);
static int (*realRenameat2)(int, const char*, int, const char*, unsigned);

__attribute__((constructor)) static void Setup(void) {
    realOpenat = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
    realWrite = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    realFsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    realRenameat2 = (int (*)(int, const char*, int, const char*, unsigned))dlsym(RTLD_NEXT, "renameat2");
    killStep = getenv("SNIPER_KILL_STEP");
    killAt = killStep ? atol(getenv("SNIPER_KILL_AT") ? getenv("SNIPER_KILL_AT") : "1") : 0;
    record = getenv("SNIPER_SAVE_RECORD");
}

static const char* BaseName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static void Step(const char* name) {
    if (killStep && strcmp(killStep, name) == 0 && ++seen == killAt) kill(getpid(), SIGKILL);
}

// Copies FROM to DIR/NAME through a temporary name, with the real calls only.
static void Keep(const char* from, const char* name) {
    char temp[4096], to[4096];
    snprintf(temp, sizeof temp, "%s/.%s.part", record, name);
    snprintf(to, sizeof to, "%s/%s", record, name);
    int in = realOpenat(AT_FDCWD, from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    int out = realOpenat(AT_FDCWD, temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    char buf[65536];
    ssize_t n;
    while (out >= 0 && (n = read(in, buf, sizeof buf)) > 0) realWrite(out, buf, (size_t)n);
    close(in);
    if (out < 0) return;
    close(out);
    realRenameat2(AT_FDCWD, temp, AT_FDCWD, to, 0);
}

static int Opened(const char* path, int flags, int fd) {
    if (fd >= 0 && fd < kMaxFds) tempFds[fd] = strncmp(BaseName(path), "prefs.json.tmp", 14) == 0 && (flags & O_CREAT);
    return fd;
}

static int OpenAt(int dir, const char* path, int flags, mode_t mode) {
    if ((flags & O_CREAT) && strncmp(BaseName(path), "prefs.json.tmp", 14) == 0) Step("open");
    return Opened(path, flags, realOpenat(dir, path, flags, mode));
}

#define MODE_ARG(flags)                                     \
    mode_t mode = 0;                                        \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                \
        va_list args;                                       \
        va_start(args, flags);                              \
        mode = (mode_t)va_arg(args, int);                   \
        va_end(args);                                       \
    }

int open(const char* path, int flags, ...) {
    MODE_ARG(flags);
    return OpenAt(AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    MODE_ARG(flags);
    return OpenAt(AT_FDCWD, path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
    MODE_ARG(flags);
    return OpenAt(dir, path, flags, mode);
}
int openat64(int dir, const char* path, int flags, ...) {
    MODE_ARG(flags);
    return OpenAt(dir, path, flags, mode);
}
int __open_2(const char* path, int flags) { return OpenAt(AT_FDCWD, path, flags, 0); }
int __open64_2(const char* path, int flags) { return OpenAt(AT_FDCWD, path, flags, 0); }

int close(int fd) {
    static int (*realClose)(int);
    if (!realClose) realClose = (int (*)(int))dlsym(RTLD_NEXT, "close");
    if (fd >= 0 && fd < kMaxFds) tempFds[fd] = 0;
    return realClose(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    if (fd >= 0 && fd < kMaxFds && tempFds[fd]) Step("write");
    return realWrite(fd, data, size);
}

int fsync(int fd) {
    struct stat st;
    if (fd >= 0 && fd < kMaxFds && tempFds[fd]) {
        Step("fsync");
    } else if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        Step("dirfsync");
    }
    return realFsync(fd);
}

static int Rename(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    int save = strcmp(BaseName(to), "prefs.json") == 0 && strncmp(BaseName(from), "prefs.json.tmp", 14) == 0;
    if (!save) return realRenameat2(fromDir, from, toDir, to, flags);
    if (record) Keep(from, "pending.json");
    Step("rename");
    int result = realRenameat2(fromDir, from, toDir, to, flags);
    int error = errno;
    if (result == 0 && record) Keep(to, "last.json");
    errno = error;
    return result;
}

int rename(const char* from, const char* to) { return Rename(AT_FDCWD, from, AT_FDCWD, to, 0); }
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    return Rename(fromDir, from, toDir, to, 0);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    return Rename(fromDir, from, toDir, to, flags);
}
