/* Makes one write to a file of the process fail, as a full, read-only or failing disk does, or kills the process
 * there. It is preloaded (LD_PRELOAD) into a child process and set by the environment:
 *   NORVEL_FAIL_AT      the number, from 1, of the counted call that fails; while it is unset or 0 nothing
 *                       fails and nothing is counted, so a process can set it when the part to be tried begins
 *   NORVEL_FAIL_ERRNO   the error that it gives; ENOSPC when unset
 *   NORVEL_FAIL_ONCE    "1": only that call fails; else every later one fails too, as on a full disk
 *   NORVEL_FAIL_KILL    "1": the process is killed at that call instead
 *   NORVEL_FAIL_REPORT  a file that is created when a call is made to fail, so that the caller knows it was reached
 * Counted are writes, syncs, truncations and copies into regular files, and every rename.
 */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

static atomic_long calls;
static atomic_int reported;

static long Setting(const char* name, long fallback) {
    const char* text = getenv(name);
    return text != NULL && *text != '\0' ? strtol(text, NULL, 10) : fallback;
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static void Report(void) {
    const char* path = getenv("NORVEL_FAIL_REPORT");
    if (path == NULL || atomic_exchange(&reported, 1))
        return;
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file >= 0)
        close(file);
}

/* True when this call must fail, with errno set; a kill does not return. */
static int Fails(void) {
    const long at = Setting("NORVEL_FAIL_AT", 0);
    if (at <= 0)
        return 0;
    const long number = ++calls;
    if (number < at || (number > at && Setting("NORVEL_FAIL_ONCE", 0) == 1))
        return 0;
    Report();
    if (Setting("NORVEL_FAIL_KILL", 0) == 1)
        raise(SIGKILL);
    errno = (int)Setting("NORVEL_FAIL_ERRNO", ENOSPC);
    return 1;
}

static int FailsOn(int descriptor) {
    struct stat status;
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && Fails();
}

ssize_t write(int fd, const void* buffer, size_t size) {
    return FailsOn(fd) ? -1 : REAL(write)(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    return FailsOn(fd) ? -1 : REAL(pwrite)(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
    return FailsOn(fd) ? -1 : REAL(pwrite64)(fd, buffer, size, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    return FailsOn(fd) ? -1 : REAL(writev)(fd, parts, count);
}

int fsync(int fd) {
    return FailsOn(fd) ? -1 : REAL(fsync)(fd);
}

int fdatasync(int fd) {
    return FailsOn(fd) ? -1 : REAL(fdatasync)(fd);
}

int ftruncate(int fd, off_t length) {
    return FailsOn(fd) ? -1 : REAL(ftruncate)(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    return FailsOn(fd) ? -1 : REAL(ftruncate64)(fd, length);
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t size, unsigned int flags) {
    return FailsOn(out) ? -1 : REAL(copy_file_range)(in, inOffset, out, outOffset, size, flags);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t size) {
    return FailsOn(out) ? -1 : REAL(sendfile)(out, in, offset, size);
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t size) {
    return FailsOn(out) ? -1 : REAL(sendfile64)(out, in, offset, size);
}

int rename(const char* from, const char* to) {
    return Fails() ? -1 : REAL(rename)(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    return Fails() ? -1 : REAL(renameat)(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    return Fails() ? -1 : REAL(renameat2)(fromFolder, from, toFolder, to, flags);
}
