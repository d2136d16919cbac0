/*
 * Turns runs into byte records and back. AppendRunRecord puts down a run's fields one after
 * another and closes them with a checksum; ReadRunRecord takes them in the same order through
 * Summed, so a change of layout must be made in both. Both start their sum from SweepSum, the
 * checksum of SweepKey's text. A record whose checksum holds must still pass AgreesWithSweep
 * before it counts as read. ReadRunRecords repeats this over a message until its bytes run out.
 */
#include "explore/run_records.h"

#include <cstring>
#include <optional>
#include <utility>

#include "explore/crc32c.h"
#include "run/number_text.h"

namespace {

// Appends the value's bytes as this machine lays them out, so writer and reader must agree on byte
// order and type sizes; T must be trivially copyable.
template <typename T>
void Put(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

static_assert(sizeof(StrobePoint) == 2 * sizeof(double), "points are kept as they lie in memory");

// A message's bytes.
class MemoryBytes : public RecordBytes {
public:
    explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
    bool Read(void* to, std::size_t size) override
    {
        // A short read takes nothing and leaves the view where it was.
        if (size > bytes_.size())
            return false;
        std::memcpy(to, bytes_.data(), size);
        bytes_.remove_prefix(size);
        return true;
    }
    bool AtEnd() const { return bytes_.empty(); }

private:
    // A view, not a copy: the message must outlive the reader.
    std::string_view bytes_;
};

// The bytes read through it, summed as they pass, from `crc`.
class Summed {
public:
    Summed(RecordBytes& in, std::uint32_t crc) : in_(in), crc_(crc) {}
    bool Read(void* to, std::size_t size)
    {
        if (!in_.Read(to, size))
            return false;
        crc_ = Crc32c(crc_, to, size);
        return true;
    }
    std::uint32_t Crc() const { return crc_; }

private:
    RecordBytes& in_;
    std::uint32_t crc_;
};

// Bits that combine: 3 is a run with a step and exponents and no failure.
enum Flags : std::uint8_t { hasStep = 1, hasExponent = 2, hasFailure = 4 };

// Whether a run read back is one the sweep can have made at `index`: its
// step is the run's step, a run that did not fail has every recorded period
// and an exponent exactly when one was asked for, and one without a step
// has nothing else.
bool AgreesWithSweep(const StroboscopicRun& run, const SweepInputs& sweep, std::int64_t index)
{
    const StroboscopicInputs inputs = PointOfSweep(sweep, index).inputs;
    std::optional<double> step;
    // A step that cannot be worked out throws and leaves `step` empty, which then equals the empty
    // `h` of a run that failed for that reason.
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
    // A run that failed on the way may keep the points recorded before it, so a smaller count
    // passes here.
    return !run.lyapunov && run.points.size() <= static_cast<std::size_t>(inputs.periods);
}

}  // namespace

// The run's index, its step, exponents (with the divergence and the spread)
// and failure where it has them, its points and quarter turns, and the
// checksum of those bytes.
bool ReadRunRecord(RecordBytes& raw, const SweepInputs& sweep, std::uint32_t sweepSum, std::int64_t& index,
                   StroboscopicRun& run, std::uint32_t& crc)
{
    Summed in(raw, sweepSum);
    const auto get = [&](auto& value) { return in.Read(&value, sizeof value); };
    std::uint8_t flags = 0;
    double h = 0, exponent = 0, exponent2 = 0, divergence = 0, spread = 0;
    std::uint32_t failureLength = 0, pointCount = 0;
    // The conditions are tested from left to right, so the reads follow the layout. The index must
    // be in range before AgreesWithSweep looks up its point, and the length is capped before a
    // string of that size is made.
    if (!get(index) || !get(flags) || !get(h) || !get(exponent) || !get(exponent2) || !get(divergence) ||
        !get(spread) || !get(failureLength) || index < 0 ||
        index >= sweep.RunCount() || (flags & ~(hasStep | hasExponent | hasFailure)) != 0 || failureLength > 4096)
        return false;
    std::string failure(failureLength, '\0');
    if (!in.Read(failure.data(), failureLength) || !get(pointCount) ||
        pointCount > static_cast<std::uint32_t>(sweep.base.periods))
        return false;
    // One count sizes both vectors; it was held to the sweep's periods first, so a damaged one
    // cannot ask for a huge allocation.
    run.points.resize(pointCount);
    run.quarterTurns.resize(pointCount);
    std::uint32_t stored = 0;
    // The stored checksum is read from `raw`, past `in`, since it must not enter the sum it is
    // compared with.
    if (!in.Read(run.points.data(), run.points.size() * sizeof(StrobePoint)) ||
        !in.Read(run.quarterTurns.data(), run.quarterTurns.size() * sizeof(std::int32_t)) ||
        !raw.Read(&stored, sizeof stored) || stored != in.Crc())
        return false;
    // A value without its flag is dropped here, so an exponent of exactly 0 stays distinct from
    // none. One flag stands for all four exponent figures.
    run.h = (flags & hasStep) ? std::optional<double>(h) : std::nullopt;
    run.lyapunov = (flags & hasExponent) ? std::optional<double>(exponent) : std::nullopt;
    run.lyapunov2 = (flags & hasExponent) ? std::optional<double>(exponent2) : std::nullopt;
    run.divergence = (flags & hasExponent) ? std::optional<double>(divergence) : std::nullopt;
    run.lyapunovSpread = (flags & hasExponent) ? std::optional<double>(spread) : std::nullopt;
    run.failure = (flags & hasFailure) ? std::optional<std::string>(failure) : std::nullopt;
    crc = stored;
    // The outputs are already filled at this point, so a caller must not use them when the answer
    // is false.
    return AgreesWithSweep(run, sweep, index);
}

// Seventeen significant digits tell any two doubles apart. The plotted coordinate is left out, so
// sweeps that differ only in it share their records. Changing this text changes the sums, and
// records written before it no longer read.
std::string SweepKey(const SweepInputs& sweep)
{
    const StroboscopicInputs& b = sweep.base;
    std::string key = SeventeenDigits(b.x0) + ' ' + SeventeenDigits(b.y0) + ' ' + SeventeenDigits(b.A1) + ' ' +
                      SeventeenDigits(b.A2) + ' ' + SeventeenDigits(b.A3) + ' ' + std::to_string(b.stepsPerPeriod) +
                      ' ' + std::to_string(b.transientPeriods) + ' ' + std::to_string(b.periods) +
                      (b.lyapunov ? " lyapunov" : "") + (sweep.follow ? " follow" : "");
    for (const Variation& v : sweep.varied)
        key += std::string(" vary ") + std::string(VariedName(v.field)) + ' ' + SeventeenDigits(v.from) + ' ' +
               SeventeenDigits(v.to) + ' ' + std::to_string(v.count);
    return key;
}

std::uint32_t SweepSum(const SweepInputs& sweep)
{
    const std::string key = SweepKey(sweep);
    return Crc32c(0, key.data(), key.size());
}

void AppendRunRecord(std::string& record, const SweepResult& result, std::uint32_t sweepSum)
{
    const StroboscopicRun& run = result.run;
    // The string may already hold other records; the checksum covers only the bytes from here on.
    const std::size_t start = record.size();
    Put(record, result.point.index);
    Put(record, static_cast<std::uint8_t>((run.h ? hasStep : 0) | (run.lyapunov ? hasExponent : 0) |
                                          (run.failure ? hasFailure : 0)));
    // Absent values are written as 0 to keep their places: a record without points or failure text
    // takes 61 bytes, and each point adds 16 for itself and 4 for its quarter turns.
    Put(record, run.h.value_or(0.0));
    Put(record, run.lyapunov.value_or(0.0));
    Put(record, run.lyapunov2.value_or(0.0));
    Put(record, run.divergence.value_or(0.0));
    Put(record, run.lyapunovSpread.value_or(0.0));
    const std::string failure = run.failure.value_or("");
    Put(record, static_cast<std::uint32_t>(failure.size()));
    record += failure;
    // The only count written, so there must be as many quarter turns as points.
    Put(record, static_cast<std::uint32_t>(run.points.size()));
    record.append(reinterpret_cast<const char*>(run.points.data()), run.points.size() * sizeof(StrobePoint));
    record.append(reinterpret_cast<const char*>(run.quarterTurns.data()),
                  run.quarterTurns.size() * sizeof(std::int32_t));
    // The sum is worked out before Put appends it, so it does not cover itself.
    Put(record, Crc32c(sweepSum, record.data() + start, record.size() - start));
}

// No bytes at all give true and add nothing. On false, the runs read before the bad record stay in
// `results`.
bool ReadRunRecords(std::string_view bytes, const SweepInputs& sweep, std::uint32_t sweepSum,
                    std::vector<SweepResult>& results)
{
    MemoryBytes in(bytes);
    while (!in.AtEnd()) {
        StroboscopicRun run;
        std::int64_t index = 0;
        std::uint32_t crc = 0;
        if (!ReadRunRecord(in, sweep, sweepSum, index, run, crc))
            return false;
        results.push_back(ResultOfRun(sweep, index, std::move(run)));
    }
    return true;
}
