#pragma once
// An output kept for one process while it writes it: a lock file beside it
// (FILE.lock), locked for as long as the process holds it, and removed when
// it lets go. The lock dies with the process, so a lock file a killed
// process left is taken by the next one.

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
    std::string path_;
    int descriptor_ = -1;
    std::string refusal_;
};
