#pragma once
// A run as it is kept (the sweep tool's journal) and sent (from one process
// to another, the page's workers): its index, step, exponents, failure,
// points and quarter turns, exactly, with the checksum of all of them
// carried on from the sweep's own (SweepSum), so that a record holds only
// for its sweep; what is derived from them (the class) is worked out again
// when it is read. And the text that identifies a sweep.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "explore/sweep_result.h"

// What identifies a sweep: every input of every run, written out exactly.
std::string SweepKey(const SweepInputs& sweep);

// The checksum of the sweep's key, where its records' checksums start.
std::uint32_t SweepSum(const SweepInputs& sweep);

// The run's record, for the sweep whose SweepSum is `sweepSum`.
void AppendRunRecord(std::string& record, const SweepResult& result, std::uint32_t sweepSum);

// Where a record's bytes come from: a file, or a message's bytes.
class RecordBytes {
public:
    virtual ~RecordBytes() = default;
    // The next `size` bytes; false when there are not so many.
    virtual bool Read(void* to, std::size_t size) = 0;
};

// One record: false unless it is whole, its checksum holds (carried on from
// `sweepSum`, the sweep's) and it agrees with the sweep; `index`, `run` and
// `crc` (the record's checksum) are what it holds.
bool ReadRunRecord(RecordBytes& bytes, const SweepInputs& sweep, std::uint32_t sweepSum, std::int64_t& index,
                   StroboscopicRun& run, std::uint32_t& crc);

// The runs of whole records of the sweep, appended to `results`; false at
// bytes that are no whole record of it.
bool ReadRunRecords(std::string_view bytes, const SweepInputs& sweep, std::uint32_t sweepSum,
                    std::vector<SweepResult>& results);
