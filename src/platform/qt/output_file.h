#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFileDevice;

// Whether something other than a regular file is at `path`: a device, a
// FIFO, a terminal. Such a file cannot be replaced and is written in place.
bool IsSpecialFile(const std::string& path);

// An output a command line names: the option and its file, if given.
struct NamedOutput {
    const char* option;
    std::optional<std::string> path;
};

// "options A and B name the same file 'F'" when two of the outputs would
// replace one another ("options A and B both write to standard output" for
// two "-"); a device or a pipe takes one after the other.
std::optional<std::string> SameFileTwice(const std::vector<NamedOutput>& outputs);

// "options I and O name the same file 'F': the output would replace the
// input" when an output is, by whatever name, a file the tool reads.
std::optional<std::string> OutputOverAnInput(const std::vector<NamedOutput>& inputs,
                                             const std::vector<NamedOutput>& outputs);

// A file a command-line tool writes, either completely or with the reason it
// could not be. A regular file, or a path where nothing exists yet, is
// written beside its target and renamed over it only when complete, so a
// failure leaves whatever was there before; the new file keeps the old one's
// owner and group where the process may give them. A special file, and the
// file standard output or error is open on, are written in place.
class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Why the file cannot be written, as far as is known yet (its folder
    // missing or read-only, a folder in its place); empty while it can.
    const std::string& Failure() const { return failure_; }
    // Does nothing once a write has failed.
    void Write(std::string_view bytes);
    // Completes the file; returns an empty text when every byte has reached
    // it, and otherwise why not.
    std::string Commit();

private:
    void Fail();

    std::string path_;
    bool direct_ = false;
    std::unique_ptr<QFileDevice> file_;  // a QSaveFile unless written directly
    std::string failure_;
};
