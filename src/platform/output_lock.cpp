#include "platform/output_lock.h"

#if defined(_WIN32)

// Windows refuses a second writer of a file by itself.
OutputLock::OutputLock(const std::string& output) : path_(output + ".lock") {}

OutputLock::~OutputLock() = default;

#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The file `output` names as its writer replaces it: symbolic links
// followed, a dangling one to where it points (as QSaveFile does), in its
// folder's canonical path.
std::string ResolvedPath(const std::string& output)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path = fs::absolute(output, error);
    // The system's own bound on links followed in one path.
    for (int depth = 0; depth < 40 && !error && fs::is_symlink(fs::symlink_status(path, error)); ++depth) {
        const fs::path target = fs::read_symlink(path, error);
        if (!error)
            path = target.is_absolute() ? target : path.parent_path() / target;
    }
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    return error ? output : (folder / path.filename()).string();
}

}  // namespace

OutputLock::OutputLock(const std::string& output)
{
    const std::string file = ResolvedPath(output);
    path_ = file + ".lock";
    // A lock file removed by its holder between our open and our lock is
    // no lock: opened again until the locked file is the one at the path.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int descriptor = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (descriptor < 0) {
            refusal_ = errno == ELOOP ? "'" + path_ + "' is a symbolic link" : std::strerror(errno);
            return;
        }
        struct stat opened {}, named {};
        if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(descriptor);
            refusal_ = "'" + path_ + "' is not a regular file";
            return;
        }
        // A lock file is empty: a file with something in it is someone's,
        // and is not removed with the lock.
        if (opened.st_size > 0) {
            close(descriptor);
            refusal_ = "'" + path_ + "' is in the way of its lock and is not one: it is left as it is";
            return;
        }
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            close(descriptor);
            refusal_ = errno == EWOULDBLOCK ? "busy" : std::strerror(errno);
            return;
        }
        if (stat(path_.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            descriptor_ = descriptor;
            LockFile(file);
            return;
        }
        close(descriptor);
    }
    refusal_ = "busy";
}

void OutputLock::LockFile(const std::string& file)
{
    // Where no file is there yet, or one that cannot be opened for reading,
    // the lock of its name alone holds it.
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        refusal_ = errno == EWOULDBLOCK ? "busy" : std::strerror(errno);
        close(descriptor);
        return;
    }
    fileDescriptor_ = descriptor;
}

OutputLock::~OutputLock()
{
    if (fileDescriptor_ >= 0)
        close(fileDescriptor_);
    if (descriptor_ < 0)
        return;
    // Removed while still locked, so that whoever opened it meanwhile sees
    // it gone and opens afresh.
    unlink(path_.c_str());
    close(descriptor_);
}

#endif
