/*
 * Stores finished runs in a binary file so that a stopped sweep can go on where it ended. The file
 * is a header holding the sweep's key, then one record per added run; offsets_ holds where a run's
 * latest record starts, and end_ where the next one goes. The constructor locks the file before it
 * reads or empties it. Add and Replay share one file position, so Replay has to put it back to
 * end_ and the two must not overlap. AppendRunRecord and ReadRunRecords use the same record format
 * on bytes in memory.
 */
#include "explore/sweep_journal.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

#include "platform/output_files.h"
#include "run/number_text.h"

namespace {

constexpr char magic[8] = {'K', 'V', 'S', 'W', 'J', 'N', 'L', '1'};

// A steady clock, so that setting the system time does not disturb the differences taken from it.
std::int64_t Milliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Writes the value's bytes as they lie in memory, in the machine's own byte order. The type passed
// sets the width in the file and must match the one ReadRecord reads.
template <typename T>
void Put(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Where records are read from: the journal's file, or a message's bytes.
class FileBytes {
public:
    explicit FileBytes(std::FILE* file) : file_(file) {}
    // A short read gives false, which is how both the end of the file and a cut record show.
    bool Read(void* to, std::size_t size) { return size == 0 || std::fread(to, 1, size, file_) == size; }

private:
    std::FILE* file_;
};

class MemoryBytes {
public:
    explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
    bool Read(void* to, std::size_t size)
    {
        if (size > bytes_.size())
            return false;
        std::memcpy(to, bytes_.data(), size);
        bytes_.remove_prefix(size);
        return true;
    }
    // Tells a proper end from a record cut short, which Read alone cannot.
    bool AtEnd() const { return bytes_.empty(); }

private:
    std::string_view bytes_;
};

// Bits of the flags byte: 3 means a step and an exponent but no failure.
enum Flags : std::uint8_t { hasStep = 1, hasExponent = 2, hasFailure = 4 };

// One record: the run's index, its step, exponent and failure where it has
// them, its points. Its class is worked out again from them when read.
template <typename Bytes>
bool ReadRecord(Bytes& in, std::int64_t runCount, std::int32_t periods, std::int64_t& index, StroboscopicRun& run)
{
    const auto get = [&](auto& value) { return in.Read(&value, sizeof value); };
    std::uint8_t flags = 0;
    double h = 0, exponent = 0;
    std::uint32_t failureLength = 0, pointCount = 0;
    // The order is that of AppendRunRecord. The limits are checked before the values are used:
    // index becomes a subscript of offsets_, and the lengths set how much memory is taken.
    if (!get(index) || !get(flags) || !get(h) || !get(exponent) || !get(failureLength) || index < 0 ||
        index >= runCount || failureLength > 4096)
        return false;
    std::string failure(failureLength, '\0');
    if (!in.Read(failure.data(), failureLength) || !get(pointCount) || pointCount > static_cast<std::uint32_t>(periods))
        return false;
    run.points.resize(pointCount);
    for (StrobePoint& p : run.points)
        if (!get(p.x) || !get(p.y))
            return false;
    // The flag decides, not the number: an exponent of 0 can be a real result, and a missing one
    // is stored as 0 as well.
    run.h = (flags & hasStep) ? std::optional<double>(h) : std::nullopt;
    run.lyapunov = (flags & hasExponent) ? std::optional<double>(exponent) : std::nullopt;
    run.failure = (flags & hasFailure) ? std::optional<std::string>(failure) : std::nullopt;
    return true;
}

std::string Reason()
{
    // To be called before another library call can change errno.
    return std::strerror(errno);
}

}  // namespace

// Holds the inputs that determine the runs, so a journal is resumed only for a sweep with the same
// key. It is compared as text and not parsed; changing its form makes existing journals unusable.
std::string SweepKey(const SweepInputs& sweep)
{
    const StroboscopicInputs& b = sweep.base;
    std::string key = SeventeenDigits(b.x0) + ' ' + SeventeenDigits(b.y0) + ' ' + SeventeenDigits(b.A1) + ' ' +
                      SeventeenDigits(b.A2) + ' ' + SeventeenDigits(b.A3) + ' ' + std::to_string(b.stepsPerPeriod) +
                      ' ' + std::to_string(b.transientPeriods) + ' ' + std::to_string(b.periods) +
                      (b.lyapunov ? " lyapunov" : "");
    for (const Variation& v : sweep.varied)
        key += std::string(" vary ") + std::string(VariedName(v.field)) + ' ' + SeventeenDigits(v.from) + ' ' +
               SeventeenDigits(v.to) + ' ' + std::to_string(v.count);
    return key;
}

SweepJournal::SweepJournal(const std::string& path, const SweepInputs& sweep, bool resume)
    : path_(path), sweep_(sweep), offsets_(static_cast<std::size_t>(sweep.RunCount()), -1), syncedAt_(Milliseconds())
{
    const std::string key = SweepKey(sweep);
    std::string header(magic, sizeof magic);
    Put(header, static_cast<std::uint32_t>(key.size()));
    header += key;
    if (resume) {
        // This mode needs an existing file and leaves its content in place.
        file_ = std::fopen(path.c_str(), "r+b");
        if (!file_)
            throw JournalError{"cannot resume from '" + path + "': " + Reason()};
        Lock();
        std::string found(header.size(), '\0');
        // One comparison covers the magic bytes, the key's length and the key; a file shorter than
        // the header fails on the count read.
        if (std::fread(found.data(), 1, found.size(), file_) != found.size() || found != header)
            throw JournalError{"'" + path + "' is not the journal of this sweep"};
        end_ = static_cast<std::int64_t>(header.size());
        std::int64_t index = 0;
        StroboscopicRun run;
        FileBytes in(file_);
        // end_ moves past whole records only. With a header of 200 bytes and two records of 1633,
        // offsets are 200 and 1833 and end_ is 3466; a partial record after that is cut off below.
        while (ReadRecord(in, sweep.RunCount(), sweep.base.periods, index, run)) {
            // A run recorded twice counts once, and its later record is the one replayed.
            if (offsets_[static_cast<std::size_t>(index)] < 0)
                ++held_;
            offsets_[static_cast<std::size_t>(index)] = end_;
            end_ = std::ftell(file_);
        }
        // What follows the last whole record was cut short: it goes.
        if (!TruncateFile(file_, end_) || std::fseek(file_, static_cast<long>(end_), SEEK_SET) != 0)
            throw JournalError{"cannot resume from '" + path + "': " + Reason()};
    } else {
        // Emptied only once it is this process's: a sweep still writing it
        // keeps it. Every write goes to its end.
        file_ = std::fopen(path.c_str(), "a+b");
        if (!file_)
            throw JournalError{"cannot write '" + path + "': " + Reason()};
        Lock();
        if (!TruncateFile(file_, 0) || std::fwrite(header.data(), 1, header.size(), file_) != header.size() ||
            !FlushToDisk(file_))
            throw JournalError{"cannot write '" + path + "': " + Reason()};
        end_ = static_cast<std::int64_t>(header.size());
    }
}

void SweepJournal::Lock()
{
    if (!LockExclusively(file_))
        throw JournalError{"'" + path_ + "' is the journal of a sweep that is still running"};
}

SweepJournal::~SweepJournal()
{
    // Remove leaves file_ null, so the file is not closed twice.
    if (file_)
        std::fclose(file_);
}

SweepResult SweepJournal::Replay(std::int64_t index) const
{
    SweepResult result;
    // The inputs are not in the record; they are rebuilt from the sweep and the index. The run
    // must be held: an offset of -1 makes the seek fail, and this throws.
    result.point = PointOfSweep(sweep_, index);
    std::int64_t read = 0;
    FileBytes in(file_);
    if (std::fseek(file_, static_cast<long>(offsets_[static_cast<std::size_t>(index)]), SEEK_SET) != 0 ||
        !ReadRecord(in, sweep_.RunCount(), sweep_.base.periods, read, result.run) || read != index)
        throw JournalError{"cannot read '" + path_ + "': " + Reason()};
    // The next Add relies on being at the end, and a stream open for update needs a seek between
    // reading and writing.
    std::fseek(file_, static_cast<long>(end_), SEEK_SET);
    result.kind = Classify(result.run);
    return result;
}

// A record takes 33 bytes, plus the failure text, plus 16 a point: 1633 for 100 points without a
// failure. Missing values are written as 0 to keep the layout fixed.
void AppendRunRecord(std::string& record, const SweepResult& result)
{
    const StroboscopicRun& run = result.run;
    Put(record, result.point.index);
    Put(record, static_cast<std::uint8_t>((run.h ? hasStep : 0) | (run.lyapunov ? hasExponent : 0) |
                                          (run.failure ? hasFailure : 0)));
    Put(record, run.h.value_or(0.0));
    Put(record, run.lyapunov.value_or(0.0));
    const std::string failure = run.failure.value_or("");
    Put(record, static_cast<std::uint32_t>(failure.size()));
    record += failure;
    Put(record, static_cast<std::uint32_t>(run.points.size()));
    for (const StrobePoint& p : run.points) {
        Put(record, p.x);
        Put(record, p.y);
    }
}

// On false, the results read before the bad record stay in the vector.
bool ReadRunRecords(std::string_view bytes, const SweepInputs& sweep, std::vector<SweepResult>& results)
{
    MemoryBytes in(bytes);
    while (!in.AtEnd()) {
        SweepResult result;
        std::int64_t index = 0;
        if (!ReadRecord(in, sweep.RunCount(), sweep.base.periods, index, result.run))
            return false;
        result.point = PointOfSweep(sweep, index);
        result.kind = Classify(result.run);
        results.push_back(std::move(result));
    }
    return true;
}

void SweepJournal::Add(const SweepResult& result)
{
    std::string record;
    AppendRunRecord(record, result);
    if (std::fwrite(record.data(), 1, record.size(), file_) != record.size())
        throw JournalError{"cannot write '" + path_ + "': " + Reason()};
    // Set once the whole record has been written, so a failed write leaves the run's former offset
    // and end_ as they were.
    offsets_[static_cast<std::size_t>(result.point.index)] = end_;
    end_ += static_cast<std::int64_t>(record.size());
    // Flushing is slow, so Add does it at most about once a second: synced at 5000, an Add at 5400
    // does not flush and one at 6100 does. Records added since the last flush may be lost if the
    // machine stops.
    if (Milliseconds() - syncedAt_ >= 1000)
        Sync();
}

void SweepJournal::Sync()
{
    if (!FlushToDisk(file_))
        throw JournalError{"cannot write '" + path_ + "': " + Reason()};
    // Taken after the flush, so its duration does not count towards the next second.
    syncedAt_ = Milliseconds();
}

void SweepJournal::Remove()
{
    // Closed first because Windows does not delete a file held open this way. Add, Sync and Replay
    // must not be called afterwards.
    std::fclose(file_);
    file_ = nullptr;
    std::remove(path_.c_str());
}
