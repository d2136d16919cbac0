#pragma once
// An output kept for one process while it writes it, whatever name it is
// given: a lock file beside the file it names once symbolic links are
// followed and its folder's path is made canonical (FILE.lock), and, where
// the file exists, the file itself (its other hard links), locked for as
// long as the process holds them; the lock file is removed when it lets go.
// The locks die with the process, so a lock file a killed process left is
// taken by the next one.

#include <string>

class OutputLock {
public:
    // Takes the lock of `output`; Refusal says why it could not be taken.
    explicit OutputLock(const std::string& output);
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

    // Empty when the lock is this process's; otherwise why not ("busy"
    // when another process holds it, or the system's words).
    const std::string& Refusal() const { return refusal_; }

private:
    void LockFile(const std::string& file);

    std::string path_;
    int descriptor_ = -1;      // the lock file's
    int fileDescriptor_ = -1;  // the output's, where it exists
    std::string refusal_;
};
