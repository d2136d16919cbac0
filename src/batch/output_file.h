#pragma once

#include <memory>
#include <string>
#include <string_view>

class QFileDevice;

// A file the batch tool writes, either completely or with the reason it could
// not be. A regular file, or a path where nothing exists yet, is written
// beside its target and renamed over it only when complete, so a failure
// leaves whatever was there before; a device, a FIFO or a terminal cannot be
// replaced that way and is written directly.
class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Does nothing once a write has failed.
    void Write(std::string_view bytes);
    // Completes the file; returns an empty text when every byte has reached
    // it, and otherwise why not.
    std::string Commit();

private:
    void Fail();

    bool direct_ = false;
    std::unique_ptr<QFileDevice> file_;  // a QSaveFile unless written directly
    std::string failure_;
};
