/*
 * Keeps finished runs in a file: a header that identifies the sweep, then one record a run. Add
 * collects records in pending_ and notes in offsets_ where each will lie; WritePending moves them
 * to the file and Sync also flushes them to the disk. Resuming, ReadHeld fills offsets_ from the
 * file, and Replay reads a run back through it. Between calls, end_ less written_ is the size of
 * pending_, and the methods that move the file position seek again before they write. After Remove
 * there is no file left to use.
 */
#include "sweep_tool/sweep_journal.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

#include "platform/output_files.h"

namespace {

// The journal's first bytes; the last one is the version of its records
// (4: their checksums carried on from the sweep's).
constexpr char magic[8] = {'K', 'V', 'S', 'W', 'J', 'N', 'L', '4'};
constexpr std::size_t kindLength = 7;  // "KVSWJNL", what any version begins with

// What is written in one go: the records of a second, or this many bytes.
constexpr std::size_t pendingLimit = std::size_t{1} << 16;

// The steady clock has no fixed date, but setting the system time does not disturb the intervals
// measured with it.
std::int64_t Milliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Records read from the journal's file, from where it stands.
class FileBytes : public RecordBytes {
public:
    // The position is counted here from `at`, which must be where the file stands. It moves only
    // after a full read, so a short one leaves it unchanged.
    FileBytes(std::FILE* file, std::int64_t at) : file_(file), at_(at) {}
    bool Read(void* to, std::size_t size) override
    {
        if (size > 0 && std::fread(to, 1, size, file_) != size)
            return false;
        at_ += static_cast<std::int64_t>(size);
        return true;
    }
    std::int64_t At() const { return at_; }

private:
    std::FILE* file_;
    std::int64_t at_;
};

std::string Reason()
{
    return std::strerror(errno);
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

}  // namespace

SweepJournal::SweepJournal(const std::string& path, const SweepInputs& sweep, JournalStart start)
    : path_(path), sweep_(sweep), sweepSum_(SweepSum(sweep)), offsets_(static_cast<std::size_t>(sweep.RunCount()), -1),
      syncedAt_(Milliseconds())
{
    const std::string key = SweepKey(sweep);
    // The header is the 8 magic bytes, the key's length in 4 bytes and the key. A key of 100 bytes
    // makes 112, and the first record starts at offset 112.
    std::string header(magic, sizeof magic);
    const auto keySize = static_cast<std::uint32_t>(key.size());
    header.append(reinterpret_cast<const char*>(&keySize), sizeof keySize);
    header += key;
    if (start != JournalStart::resume) {
        OpenFresh(start);
        WriteHeader(header);
        return;
    }
    const OwnFile own = OpenOwnFile(path, false);
    if (!own.file)
        throw JournalError{"cannot resume from " + Quoted(path) + ": " + own.reason};
    file_ = own.file;
    Lock();
    ReadHeld(header);
}

// Creating the file is tried first; only if one exists is it opened as it stands. Nothing is
// erased here: the constructor calls WriteHeader once every check has passed.
void SweepJournal::OpenFresh(JournalStart start)
{
    OwnFile own = OpenOwnFile(path_, true);
    if (own.file) {
        file_ = own.file;
        Lock();
        return;
    }
    if (!own.exists)
        throw JournalError{"cannot write " + Quoted(path_) + ": " + own.reason};
    own = OpenOwnFile(path_, false);
    if (!own.file)
        throw JournalError{"cannot write " + Quoted(path_) + ": " + own.reason};
    file_ = own.file;
    // Locked before the contents are judged, so --restart cannot empty the journal of a sweep that
    // is still running.
    Lock();
    // Only a journal is replaced, and only when asked: it may hold hours
    // of runs.
    char kind[kindLength] = {};
    // Only the first 7 of the 8 magic bytes are compared, so --restart can also replace a journal
    // of another version. A file shorter than 7 bytes counts as no journal.
    if (std::fread(kind, 1, kindLength, file_) != kindLength || std::memcmp(kind, magic, kindLength) != 0)
        throw JournalError{Quoted(path_) + " is in the way of the sweep's journal and is not one: it is left as "
                                           "it is"};
    if (start == JournalStart::fresh)
        throw JournalError{Quoted(path_) + " holds the runs of a sweep that was stopped: --resume goes on "
                                           "from it, --restart starts over",
                           true};
}

void SweepJournal::WriteHeader(const std::string& header)
{
    // A restarted journal still holds the old runs, and the check of its kind has moved the file
    // position; both are reset before the header goes in.
    if (!TruncateFile(file_, 0) || std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), file_) != header.size() || !FlushToDisk(file_))
        throw JournalError{"cannot write " + Quoted(path_) + ": " + Reason()};
    end_ = written_ = static_cast<std::int64_t>(header.size());
}

void SweepJournal::ReadHeld(const std::string& header)
{
    std::string found(header.size(), '\0');
    const std::size_t got = std::fread(found.data(), 1, found.size(), file_);
    // Tested before the whole header, since a version that differs would fail that comparison too
    // and get the less helpful message.
    if (got >= sizeof magic && found.compare(0, kindLength, magic, kindLength) == 0 &&
        found[kindLength] != magic[kindLength])
        throw JournalError{Quoted(path_) + " is the journal of another version of kelvora-sweep, whose records this "
                                           "one does not read: --restart starts the sweep over"};
    if (got != found.size() || found != header)
        throw JournalError{Quoted(path_) + " is not the journal of this sweep"};
    if (std::fseek(file_, 0, SEEK_END) != 0)
        throw JournalError{"cannot resume from " + Quoted(path_) + ": " + Reason()};
    const std::int64_t size = std::ftell(file_);
    end_ = static_cast<std::int64_t>(header.size());
    if (std::fseek(file_, static_cast<long>(end_), SEEK_SET) != 0)
        throw JournalError{"cannot resume from " + Quoted(path_) + ": " + Reason()};
    // A run written twice (an MPI job's rank 0 keeps what arrives) is taken
    // once; two different records of one run are damage.
    std::vector<std::uint32_t> sums(offsets_.size());
    FileBytes in(file_, end_);
    std::int64_t index = 0;
    StroboscopicRun run;
    std::uint32_t crc = 0;
    // With a header of 112 bytes, records ending at 160 and 208 and a torn one up to 250, the loop
    // leaves end_ at 208, and 42 bytes are dropped.
    while (in.At() < size && ReadRunRecord(in, sweep_, sweepSum_, index, run, crc)) {
        std::int64_t& offset = offsets_[static_cast<std::size_t>(index)];
        // Leaves before end_ moves, so the record that disagrees is dropped with all that follows
        // it; the first one read stays.
        if (offset >= 0 && sums[static_cast<std::size_t>(index)] != crc)
            break;
        if (offset < 0) {
            offset = end_;
            sums[static_cast<std::size_t>(index)] = crc;
            ++held_;
        }
        // Moved for a repeated record as well: its bytes stay in the file and count as good.
        end_ = in.At();
    }
    // What follows the last record taken back goes, and is run again.
    dropped_ = size - end_;
    written_ = end_;
    // Without the cut, new records would land behind the damaged bytes, where the next resume
    // would never reach them.
    if (!TruncateFile(file_, end_) || std::fseek(file_, static_cast<long>(end_), SEEK_SET) != 0)
        throw JournalError{"cannot resume from " + Quoted(path_) + ": " + Reason()};
}

void SweepJournal::Lock()
{
    if (!LockExclusively(file_))
        throw JournalError{Quoted(path_) + " is the journal of a sweep that is still running"};
}

SweepJournal::~SweepJournal()
{
    if (file_)
        std::fclose(file_);
}

// Call it only for a run that Holds. A record still in pending_ is written out first, since it can
// only be read from the file.
SweepResult SweepJournal::Replay(std::int64_t index)
{
    const std::int64_t offset = offsets_[static_cast<std::size_t>(index)];
    if (offset >= written_)
        WritePending();
    // Cleared so that the message can tell a system error from a record that merely fails its
    // checks.
    errno = 0;
    StroboscopicRun run;
    std::int64_t read = 0;
    std::uint32_t crc = 0;
    FileBytes in(file_, offset);
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0 ||
        !ReadRunRecord(in, sweep_, sweepSum_, read, run, crc) || read != index)
        throw JournalError{"cannot read " + Quoted(path_) + ": " + (errno ? Reason() : "its records have changed")};
    return ResultOfRun(sweep_, index, std::move(run));
}

void SweepJournal::Add(const SweepResult& result)
{
    const std::size_t before = pending_.size();
    AppendRunRecord(pending_, result, sweepSum_);
    // The record's place is end_, not the file's length, as earlier records may still be pending.
    // With end_ at 208, a record of 48 bytes gets offset 208 and end_ becomes 256.
    offsets_[static_cast<std::size_t>(result.point.index)] = end_;
    end_ += static_cast<std::int64_t>(pending_.size() - before);
    if (pending_.size() >= pendingLimit || Milliseconds() - syncedAt_ >= 1000)
        Sync();
}

void SweepJournal::WritePending()
{
    errno = 0;
    // The seek is needed after Replay has moved the position; C also requires one between reading
    // and writing the same stream.
    if (std::fseek(file_, 0, SEEK_END) != 0 || std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size())
        throw JournalError{"cannot write " + Quoted(path_) + ": " + Reason()};
    written_ = end_;
    pending_.clear();
}

void SweepJournal::Sync()
{
    WritePending();
    if (!FlushToDisk(file_))
        throw JournalError{"cannot write " + Quoted(path_) + ": " + Reason()};
    syncedAt_ = Milliseconds();
}

void SweepJournal::Remove()
{
    std::fclose(file_);
    // Cleared so that the destructor does not close the file a second time.
    file_ = nullptr;
    std::remove(path_.c_str());
}
