// Preloaded into quillane-tm or the editor's save probe, this makes the writes of one file fail the
// way a full or failing disk does, so that a test sees what a save does when its real write fails
// part-way. The environment says which file and how:
//   QUILLANE_FAULT_FILE  the file (compared by device and inode, so any path to it counts)
//   QUILLANE_FAULT_MODE  one of
//     second-byte-fails   the first write of two or more bytes stops after one byte; the next
//                         write fails with ENOSPC; writes after that go through
//     writes-fail-after-first-byte
//                         the same first write; every later write fails with ENOSPC
//     all-writes-fail     every write fails with ENOSPC, nothing is written
//     flush-fails         writes go through; every fsync fails with EIO
// Other files, and everything when the variables are unset, go through unchanged.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Mode { None, SecondByteFails, WritesFailAfterFirstByte, AllWritesFail, FlushFails };

struct Fault {
    Mode mode = Mode::None;
    dev_t device = 0;
    ino_t inode = 0;
    int writes = 0;
};

Fault& fault()
{
    static Fault state = [] {
        Fault f;
        const char* file = std::getenv("QUILLANE_FAULT_FILE");
        const char* mode = std::getenv("QUILLANE_FAULT_MODE");
        struct stat info {};
        if (file == nullptr || mode == nullptr || ::stat(file, &info) != 0) {
            return f;
        }
        f.device = info.st_dev;
        f.inode = info.st_ino;
        if (std::strcmp(mode, "second-byte-fails") == 0) {
            f.mode = Mode::SecondByteFails;
        } else if (std::strcmp(mode, "writes-fail-after-first-byte") == 0) {
            f.mode = Mode::WritesFailAfterFirstByte;
        } else if (std::strcmp(mode, "all-writes-fail") == 0) {
            f.mode = Mode::AllWritesFail;
        } else if (std::strcmp(mode, "flush-fails") == 0) {
            f.mode = Mode::FlushFails;
        }
        return f;
    }();
    return state;
}

bool isTheFile(int fd)
{
    struct stat info {};
    return fault().mode != Mode::None && ::fstat(fd, &info) == 0 && info.st_dev == fault().device &&
           info.st_ino == fault().inode;
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

using PwriteFunction = ssize_t (*)(int, const void*, size_t, off_t);
using FsyncFunction = int (*)(int);

ssize_t faultyPwrite(PwriteFunction real, int fd, const void* buffer, size_t count, off_t offset)
{
    if (!isTheFile(fd)) {
        return real(fd, buffer, count, offset);
    }
    Fault& f = fault();
    const int write = f.writes++;
    switch (f.mode) {
    case Mode::AllWritesFail:
        errno = ENOSPC;
        return -1;
    case Mode::SecondByteFails:
    case Mode::WritesFailAfterFirstByte:
        if (write == 0 && count >= 2) {
            return real(fd, buffer, 1, offset);
        }
        if (write == 1 || (write > 1 && f.mode == Mode::WritesFailAfterFirstByte)) {
            errno = ENOSPC;
            return -1;
        }
        return real(fd, buffer, count, offset);
    default:
        return real(fd, buffer, count, offset);
    }
}

} // namespace

extern "C" {

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static const PwriteFunction real = next<PwriteFunction>("pwrite");
    return faultyPwrite(real, fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset)
{
    static const PwriteFunction real = next<PwriteFunction>("pwrite64");
    return faultyPwrite(real, fd, buffer, count, offset);
}

int fsync(int fd)
{
    static const FsyncFunction real = next<FsyncFunction>("fsync");
    if (isTheFile(fd) && fault().mode == Mode::FlushFails) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

} // extern "C"
