#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// What the system knows of the files a tool writes, beyond their paths.

// "-" names standard output, as it does for GNU tools ("./-" is a file).
inline bool NamesStandardOutput(const std::string& path)
{
    return path == "-";
}

// "cannot write 'PATH': REASON", or "cannot write to standard output: REASON".
std::string CannotWrite(const std::string& path, const std::string& reason);

// The standard output descriptor (1 or 2) that an output named `path` goes
// to: 1 for "-", else the one open on the very file `path` names, whatever
// names it (/dev/stdout, /proc/self/fd/1, the file's own path); -1 when none
// is, or where the system cannot tell. Standard input is left out: it is for reading, and a file it is open on (/dev/null, say)
// is written as any other.
int StandardDescriptorOf(const std::string& path);

// Whether two paths name one file: the same device and inode where it
// exists, the same absolute path where it does not yet.
bool NameTheSameFile(const std::string& first, const std::string& second);

// Why the existing file at `path` may not be written, in the system's own
// words (a running program, a read-only file system, no permission); empty
// when it may, or when nothing is there.
std::string WriteRefusal(const std::string& path);

// Gives the new file open as `descriptor` the owner and group of the file at
// `path`, as far as the process may; nothing where no file is there.
void KeepOwnerOf(const std::string& path, int descriptor);

// A write past the file size limit (ulimit -f) fails with "File too large"
// instead of ending the process.
void FailWritesPastTheSizeLimit();

// Hands what was written to the stream to the system and waits until it is
// on the disk, so that it survives the machine's going down; false when
// either fails.
bool FlushToDisk(std::FILE* stream);

// Takes the open file for this process alone, for as long as it is open;
// false when another process has it.
bool LockExclusively(std::FILE* stream);

// Cuts the open file to `length` bytes.
bool TruncateFile(std::FILE* stream, std::int64_t length);

// A file of the process's own, opened for reading and writing without
// following a symbolic link at `path`: a new one (`create`: nothing may be
// there) or an existing regular file. `file` is null where it cannot be;
// `exists` says that something is at `path`, `reason` why it cannot be opened.
struct OwnFile {
    std::FILE* file = nullptr;
    bool exists = false;
    std::string reason;
};
OwnFile OpenOwnFile(const std::string& path, bool create);
