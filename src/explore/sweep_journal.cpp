/*
 * Keeps a sweep's finished runs in a locked file, so that a stopped sweep can go on. The file is a
 * header, which names the format and the sweep's inputs, and then one checksummed record a run;
 * opening it either writes the header or takes the records back up to the first that does not
 * hold. New records gather in memory: end_ and offsets_ already count them as if they lay in the
 * file, while written_ marks where the file really ends. The same records also serve as plain
 * bytes, without the header.
 */
#include "explore/sweep_journal.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

#include "explore/crc32c.h"
#include "platform/output_files.h"
#include "run/number_text.h"

namespace {

// The journal's first bytes; the last one is the version of its records.
constexpr char magic[8] = {'K', 'V', 'S', 'W', 'J', 'N', 'L', '2'};
constexpr std::size_t kindLength = 7;  // "KVSWJNL", what any version begins with

// What is written in one go: the records of a second, or this many bytes.
constexpr std::size_t pendingLimit = std::size_t{1} << 16;

std::int64_t Milliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Appends the value's bytes in the machine's own order. Values are put one by one, not as a
// struct, so no padding gets into a record.
template <typename T>
void Put(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

static_assert(sizeof(StrobePoint) == 2 * sizeof(double), "points are kept as they lie in memory");

// Where records are read from: the journal's file, or a message's bytes.
class FileBytes {
public:
    FileBytes(std::FILE* file, std::int64_t at) : file_(file), at_(at) {}
    bool Read(void* to, std::size_t size)
    {
        // A read of nothing leaves the file alone: a run without points has an empty vector, whose
        // data() may be null.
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
    bool AtEnd() const { return bytes_.empty(); }

private:
    std::string_view bytes_;
};

// The bytes read through it, summed as they pass.
template <typename Bytes>
class Summed {
public:
    explicit Summed(Bytes& in) : in_(in) {}
    bool Read(void* to, std::size_t size)
    {
        if (!in_.Read(to, size))
            return false;
        crc_ = Crc32c(crc_, to, size);
        return true;
    }
    std::uint32_t Crc() const { return crc_; }

private:
    Bytes& in_;
    std::uint32_t crc_ = 0;
};

// Says which of a run's optional parts a record holds. Step and exponent take their eight bytes
// either way, zeros where absent, so the flag is what tells an exponent of 0 from none.
enum Flags : std::uint8_t { hasStep = 1, hasExponent = 2, hasFailure = 4 };

// Whether a run read back is one the sweep can have made at `index`: its
// step is the run's step, a run that did not fail has every recorded period
// and an exponent exactly when one was asked for, and one without a step
// has nothing else.
bool AgreesWithSweep(const StroboscopicRun& run, const SweepInputs& sweep, std::int64_t index)
{
    const StroboscopicInputs inputs = PointOfSweep(sweep, index).inputs;
    std::optional<double> step;
    // A step that cannot be worked out throws and leaves `step` empty, which matches a run
    // recorded without one.
    try {
        step = StroboscopicStep(inputs.A3, inputs.stepsPerPeriod);
    } catch (...) {
    }
    if (run.h != step)
        return false;
    if (!run.h)
        return run.failure && run.points.empty() && !run.lyapunov;
    if (!run.failure)
        return run.points.size() == static_cast<std::size_t>(inputs.periods) &&
               run.lyapunov.has_value() == inputs.lyapunov;
    // A failed run may have stopped at any period, so fewer points are right here.
    return !run.lyapunov && run.points.size() <= static_cast<std::size_t>(inputs.periods);
}

// One record: the run's index, its step, exponent and failure where it has
// them, its points, and the checksum of those bytes. Its class is worked
// out again from them when read. False unless it is whole, its checksum
// holds and it agrees with the sweep.
template <typename Bytes>
bool ReadRecord(Bytes& raw, const SweepInputs& sweep, std::int64_t& index, StroboscopicRun& run, std::uint32_t& crc)
{
    // The fields go through `in`, which sums them; the stored checksum is read from `raw`, as it
    // is no part of its own sum.
    Summed<Bytes> in(raw);
    const auto get = [&](auto& value) { return in.Read(&value, sizeof value); };
    std::uint8_t flags = 0;
    double h = 0, exponent = 0;
    std::uint32_t failureLength = 0, pointCount = 0;
    // Both lengths are held to a limit before memory is taken for them, as the checksum that would
    // show them damaged comes only at the record's end.
    if (!get(index) || !get(flags) || !get(h) || !get(exponent) || !get(failureLength) || index < 0 ||
        index >= sweep.RunCount() || (flags & ~(hasStep | hasExponent | hasFailure)) != 0 || failureLength > 4096)
        return false;
    std::string failure(failureLength, '\0');
    if (!in.Read(failure.data(), failureLength) || !get(pointCount) ||
        pointCount > static_cast<std::uint32_t>(sweep.base.periods))
        return false;
    run.points.resize(pointCount);
    std::uint32_t stored = 0;
    if (!in.Read(run.points.data(), run.points.size() * sizeof(StrobePoint)) || !raw.Read(&stored, sizeof stored) ||
        stored != in.Crc())
        return false;
    run.h = (flags & hasStep) ? std::optional<double>(h) : std::nullopt;
    run.lyapunov = (flags & hasExponent) ? std::optional<double>(exponent) : std::nullopt;
    run.failure = (flags & hasFailure) ? std::optional<std::string>(failure) : std::nullopt;
    crc = stored;
    return AgreesWithSweep(run, sweep, index);
}

std::string Reason()
{
    return std::strerror(errno);
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

}  // namespace

// The text that ties a journal to its sweep. It is compared byte for byte, so a change in how it
// is written turns earlier journals away.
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

// Every offset starts at -1, no record held. The lock is taken before anything is read, cut or
// written, so the journal of a running sweep stays as it is.
SweepJournal::SweepJournal(const std::string& path, const SweepInputs& sweep, JournalStart start)
    : path_(path), sweep_(sweep), offsets_(static_cast<std::size_t>(sweep.RunCount()), -1), syncedAt_(Milliseconds())
{
    const std::string key = SweepKey(sweep);
    std::string header(magic, sizeof magic);
    // With its length in front, a longer key that begins like this one does not pass for it. The
    // header is 8 + 4 bytes and the key: after a key of 60 characters the first record lies at 72.
    Put(header, static_cast<std::uint32_t>(key.size()));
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
    Lock();
    // Only a journal is replaced, and only when asked: it may hold hours
    // of runs.
    char kind[kindLength] = {};
    // The version byte is not compared, so a journal of another version can be started over,
    // though not resumed. A file shorter than these seven bytes counts as no journal.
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
    // Cut to nothing first, or the records of a replaced journal would follow the new header.
    if (!TruncateFile(file_, 0) || std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), file_) != header.size() || !FlushToDisk(file_))
        throw JournalError{"cannot write " + Quoted(path_) + ": " + Reason()};
    end_ = written_ = static_cast<std::int64_t>(header.size());
}

void SweepJournal::ReadHeld(const std::string& header)
{
    std::string found(header.size(), '\0');
    if (std::fread(found.data(), 1, found.size(), file_) != found.size() || found != header)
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
    // Ends at the end of the file or at the first record that is cut short, damaged or foreign to
    // the sweep; end_ moves only past accepted ones.
    while (in.At() < size && ReadRecord(in, sweep_, index, run, crc)) {
        std::int64_t& offset = offsets_[static_cast<std::size_t>(index)];
        if (offset >= 0 && sums[static_cast<std::size_t>(index)] != crc)
            break;
        // An exact repeat is passed over: the first offset stays and held_ counts the run once.
        if (offset < 0) {
            offset = end_;
            sums[static_cast<std::size_t>(index)] = crc;
            ++held_;
        }
        end_ = in.At();
    }
    // What follows the last record taken back goes, and is run again.
    dropped_ = size - end_;
    written_ = end_;
    // The file is cut where end_ stands, so that the next record, written at the file's end, lands
    // at the offset Add gives it.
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

SweepResult SweepJournal::Replay(std::int64_t index)
{
    const std::int64_t offset = offsets_[static_cast<std::size_t>(index)];
    // A record at or past written_ is still in memory only and must reach the file before it can
    // be read.
    if (offset >= written_)
        WritePending();
    // Cleared so that a checksum that does not hold, which sets no errno, is told from a failed
    // read.
    errno = 0;
    StroboscopicRun run;
    std::int64_t read = 0;
    std::uint32_t crc = 0;
    FileBytes in(file_, offset);
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0 ||
        !ReadRecord(in, sweep_, read, run, crc) || read != index)
        throw JournalError{"cannot read " + Quoted(path_) + ": " + (errno ? Reason() : "its records have changed")};
    return ResultOfRun(sweep_, index, std::move(run));
}

// ReadRecord takes the fields in this very order. A record is 37 bytes, the failure's text and 16
// bytes a point: with 100 points and no failure, 37 + 1600 = 1637 bytes.
void AppendRunRecord(std::string& record, const SweepResult& result)
{
    const StroboscopicRun& run = result.run;
    // The string may already hold other records; the checksum covers this one alone.
    const std::size_t start = record.size();
    Put(record, result.point.index);
    Put(record, static_cast<std::uint8_t>((run.h ? hasStep : 0) | (run.lyapunov ? hasExponent : 0) |
                                          (run.failure ? hasFailure : 0)));
    Put(record, run.h.value_or(0.0));
    Put(record, run.lyapunov.value_or(0.0));
    const std::string failure = run.failure.value_or("");
    Put(record, static_cast<std::uint32_t>(failure.size()));
    record += failure;
    Put(record, static_cast<std::uint32_t>(run.points.size()));
    record.append(reinterpret_cast<const char*>(run.points.data()), run.points.size() * sizeof(StrobePoint));
    Put(record, Crc32c(0, record.data() + start, record.size() - start));
}

// False at the first record that does not hold; the results before it stay in `results`. Empty
// bytes hold no record and give true.
bool ReadRunRecords(std::string_view bytes, const SweepInputs& sweep, std::vector<SweepResult>& results)
{
    MemoryBytes in(bytes);
    while (!in.AtEnd()) {
        StroboscopicRun run;
        std::int64_t index = 0;
        std::uint32_t crc = 0;
        if (!ReadRecord(in, sweep, index, run, crc))
            return false;
        results.push_back(ResultOfRun(sweep, index, std::move(run)));
    }
    return true;
}

void SweepJournal::Add(const SweepResult& result)
{
    const std::size_t before = pending_.size();
    AppendRunRecord(pending_, result);
    // The place is settled before the record is written: after a header of 72 bytes, records of
    // 1637 bytes get the offsets 72, 1709, 3346.
    offsets_[static_cast<std::size_t>(result.point.index)] = end_;
    end_ += static_cast<std::int64_t>(pending_.size() - before);
    // The time is looked at only here, so a record may wait longer than a second when no other
    // follows. By size, the 41st record of 1637 bytes passes the limit of 65536 with 67117.
    if (pending_.size() >= pendingLimit || Milliseconds() - syncedAt_ >= 1000)
        Sync();
}

void SweepJournal::WritePending()
{
    errno = 0;
    // Replay moves the file's position, so the end is sought again; a stream also needs a seek
    // between reading and writing.
    if (std::fseek(file_, 0, SEEK_END) != 0 || std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size())
        throw JournalError{"cannot write " + Quoted(path_) + ": " + Reason()};
    written_ = end_;
    pending_.clear();
}

void SweepJournal::Sync()
{
    // Replay needs the records only in the file; Sync adds the flush, and the next second is
    // counted from its end.
    WritePending();
    if (!FlushToDisk(file_))
        throw JournalError{"cannot write " + Quoted(path_) + ": " + Reason()};
    syncedAt_ = Milliseconds();
}

void SweepJournal::Remove()
{
    // Closed first, since not every platform removes an open file; the null pointer then keeps the
    // destructor from closing it twice.
    std::fclose(file_);
    file_ = nullptr;
    std::remove(path_.c_str());
}
