#include "platform/output_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The paths made absolute, with links and "." and ".." resolved as far as
// they exist.
bool SameAbsolutePath(const std::string& first, const std::string& second)
{
    std::error_code error;
    const auto resolved = [&](const std::string& path) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    };
    const std::filesystem::path a = resolved(first);
    const std::filesystem::path b = resolved(second);
    return error ? first == second : a == b;
}

}  // namespace

// The standard output descriptor (1 or 2) open on the very file `path`
// names; -1 when none is, or where the system cannot tell.
static int DescriptorOpenOn(const std::string& path);

int StandardDescriptorOf(const std::string& path)
{
    return NamesStandardOutput(path) ? 1 : DescriptorOpenOn(path);
}

std::string CannotWrite(const std::string& path, const std::string& reason)
{
    return (NamesStandardOutput(path) ? std::string("cannot write to standard output")
                                      : "cannot write '" + path + "'") +
           ": " + reason;
}

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

// Windows has no inodes in its C library's stat, no owner to keep and no
// busy text files: a path is compared as written, and every check passes.
static int DescriptorOpenOn(const std::string&)
{
    return -1;
}

bool NameTheSameFile(const std::string& first, const std::string& second)
{
    return SameAbsolutePath(first, second);
}

std::string WriteRefusal(const std::string&)
{
    return {};
}

void KeepOwnerOf(const std::string&, int) {}

void FailWritesPastTheSizeLimit() {}

bool FlushToDisk(std::FILE* stream)
{
    return std::fflush(stream) == 0 && _commit(_fileno(stream)) == 0;
}

bool TruncateFile(std::FILE* stream, std::int64_t length)
{
    return std::fflush(stream) == 0 && _chsize_s(_fileno(stream), length) == 0;
}

OwnFile OpenOwnFile(const std::string& path, bool create)
{
    OwnFile own;
    own.file = std::fopen(path.c_str(), create ? "wx+b" : "r+b");
    own.exists = !own.file && errno != ENOENT;
    if (!own.file)
        own.reason = std::strerror(errno);
    else
        std::setvbuf(own.file, nullptr, _IONBF, 0);
    return own;
}

bool LockExclusively(std::FILE* stream)
{
    OVERLAPPED whole{};
    return LockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))),
                      LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole) != 0;
}

#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

bool SameInode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

static int DescriptorOpenOn(const std::string& path)
{
    struct stat target {};
    if (stat(path.c_str(), &target) != 0)
        return -1;
    for (int descriptor = 1; descriptor <= 2; ++descriptor) {
        struct stat open {};
        if (fstat(descriptor, &open) == 0 && SameInode(open, target))
            return descriptor;
    }
    return -1;
}

bool NameTheSameFile(const std::string& first, const std::string& second)
{
    struct stat a {};
    struct stat b {};
    const bool firstExists = stat(first.c_str(), &a) == 0;
    const bool secondExists = stat(second.c_str(), &b) == 0;
    if (firstExists || secondExists)
        return firstExists && secondExists && SameInode(a, b);
    return SameAbsolutePath(first, second);
}

std::string WriteRefusal(const std::string& path)
{
    // Opening for writing, without truncating, changes nothing and meets
    // every refusal the system has for this file.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor >= 0) {
        close(descriptor);
        return {};
    }
    return errno == ENOENT ? std::string() : std::strerror(errno);
}

void KeepOwnerOf(const std::string& path, int descriptor)
{
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0 && fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
        // Only root may give a file away: the new file stays the process's.
    }
}

void FailWritesPastTheSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

bool FlushToDisk(std::FILE* stream)
{
    return std::fflush(stream) == 0 && fsync(fileno(stream)) == 0;
}

bool LockExclusively(std::FILE* stream)
{
    return flock(fileno(stream), LOCK_EX | LOCK_NB) == 0;
}

OwnFile OpenOwnFile(const std::string& path, bool create)
{
    OwnFile own;
    // Never blocks on a FIFO; a link is refused, not followed.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT | O_EXCL : 0);
    const int descriptor = open(path.c_str(), flags, 0666);
    struct stat status {};
    if (descriptor < 0) {
        own.exists = errno != ENOENT;
        own.reason = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return own;
    }
    own.exists = true;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        own.reason = "it is not a regular file";
        close(descriptor);
        return own;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    own.file = fdopen(descriptor, "r+b");
    if (!own.file) {
        own.reason = std::strerror(errno);
        close(descriptor);
        return own;
    }
    // Each write is one whole write of the system's: what a process killed
    // in the middle leaves is what it wrote before.
    std::setvbuf(own.file, nullptr, _IONBF, 0);
    return own;
}

bool TruncateFile(std::FILE* stream, std::int64_t length)
{
    return std::fflush(stream) == 0 && ftruncate(fileno(stream), static_cast<off_t>(length)) == 0;
}

#endif
