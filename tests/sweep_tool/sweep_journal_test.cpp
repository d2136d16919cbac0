// The sweep tool's journal: what it keeps, what it refuses, and that damage
// is never taken for data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "explore/crc32c.h"
#include "explore/run_records.h"
#include "explore/sweep_csv.h"
#include "support/small_sweep.h"
#include "sweep_tool/sweep_journal.h"

// Five of the twelve runs go through a first journal and a second one takes over. The output then
// has to match a sweep run in one go, so a replayed result must format to the very bytes it gave
// when it was computed.
TEST(SweepJournal, KeepsWhatWasHandedOverAndLeavesOutARecordCutShort)
{
    const SweepInputs sweep = SmallSweep(6, 2);
    const std::string path = testing::TempDir() + "sweep_test.journal";
    std::vector<std::string> rows(12);
    {
        // The inner block ends this journal's life before the test appends to the file by hand, so
        // the partial record lands behind the five whole ones.
        SweepJournal journal(path, sweep, JournalStart::restart);
        RunSweepInOrder(sweep, {0, 5}, 2, [&](SweepResult&& result) {
            AppendRunRow(rows[static_cast<std::size_t>(result.point.index)], result);
            journal.Add(result);
        });
        journal.Sync();
    }
    // A record cut short, as by a process killed while writing it.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    const std::int64_t index = 7;
    // These eight bytes are a record's leading index and nothing more, which is why the resumed
    // journal reports exactly 8 dropped bytes and still holds five runs.
    std::fwrite(&index, sizeof index, 1, file);
    std::fclose(file);

    SweepJournal resumed(path, sweep, JournalStart::resume);
    EXPECT_EQ(resumed.HeldCount(), 5);
    EXPECT_EQ(resumed.DroppedBytes(), 8);
    for (std::int64_t i = 0; i < 12; ++i)
        EXPECT_EQ(resumed.Holds(i), i < 5) << i;
    std::string all;
    // Both functions refer to `resumed`, and the sweep gets `finished` by pointer, so the two
    // objects have to outlive the call to RunSweepInOrder.
    const FinishedRuns finished{[&](std::int64_t i) { return resumed.Holds(i); },
                                [&](std::int64_t i) { return resumed.Replay(i); }};
    RunSweepInOrder(
        sweep, {0, 12}, 3,
        [&](SweepResult&& result) {
            // Replayed results arrive here as well as computed ones. Without this test runs 0 to 4
            // would be written to the journal a second time.
            if (!resumed.Holds(result.point.index))
                resumed.Add(result);
            AppendRunRow(all, result);
        },
        {.finished = &finished});
    // The whole sweep's rows, the replayed ones as they were first made.
    std::string fresh;
    RunSweepInOrder(sweep, {0, 12}, 1, [&](SweepResult&& result) { AppendRunRow(fresh, result); });
    EXPECT_EQ(all, fresh);
    // Ties the first pass to the reference too: the rows formatted before the journal was closed
    // must occur in the uninterrupted sweep's output.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NE(fresh.find(rows[i]), std::string::npos);
    // Runs 5 to 11 were added since, yet the count stays at 5: it tells what was read on opening,
    // not what the journal has come to contain.
    EXPECT_EQ(resumed.HeldCount(), 5);  // counted when read
    resumed.Remove();
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

TEST(SweepJournal, AnotherSweepsJournalIsRefused)
{
    const std::string path = testing::TempDir() + "sweep_test_other.journal";
    {
        SweepJournal journal(path, SmallSweep(6, 2), JournalStart::restart);
    }
    SweepInputs other = SmallSweep(6, 2);
    // SmallSweep sets 5 periods. One changed input is enough to make it another sweep, although
    // the grid of runs is the same.
    other.base.periods = 6;
    try {
        SweepJournal journal(path, other, JournalStart::resume);
        ADD_FAILURE() << "resumed another sweep's journal";
    } catch (const JournalError& error) {
        EXPECT_EQ(error.message, "'" + path + "' is not the journal of this sweep");
    }
    // Resuming needs a file that exists: a missing one is an error of the same type, not a fresh
    // start.
    EXPECT_THROW(SweepJournal(path + ".missing", other, JournalStart::resume), JournalError);
    // The constructor threw, so there is no journal object left to call Remove() on, and the file
    // is deleted by its path.
    std::remove(path.c_str());
}

namespace {

// Gives an empty string when the file cannot be opened, the same as for an empty file.
std::string FileBytesOf(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[4096];
        for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
            bytes.append(block, got);
        std::fclose(file);
    }
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Where a journal's record lies, and where its fields do.
struct RecordAt {
    // Positions count from the beginning of the file, not of the record, so they index the
    // journal's bytes directly.
    std::size_t start;
    std::size_t size;
    std::size_t points;  // where its points begin
    std::size_t pointCount;
    std::size_t Field(std::size_t offset) const { return start + offset; }
    // The checksum is the record's last four bytes, and covers everything in the record before
    // them.
    std::size_t Crc() const { return start + size - 4; }
};
// Offsets from a record's start, packed without padding: the index takes bytes 0 to 7, the flags
// byte 8, the step 9 to 16, the exponents 17 to 32. The failure text has its length before it, so
// what follows it has no fixed offset. A change to the journal's record layout has to be made here
// as well.
constexpr std::size_t flagsAt = 8, stepAt = 9, exponentAt = 17, divergenceAt = 33, spreadAt = 41, failureLengthAt = 49,
                      failureAt = 53;

// Walks the records by their own lengths, so it must be given an undamaged journal: a wrong length
// would send it to the wrong place. With no failure text and 5 points, a record's points begin 53
// + 4 = 57 bytes in, and it is 57 + 20 * 5 + 4 = 161 bytes long.
std::vector<RecordAt> RecordsOf(const std::string& bytes)
{
    std::uint32_t keyLength = 0;
    // The file opens with eight bytes, then the length of a key, then the key; the first record
    // therefore starts at 12 plus that length. The fields are copied out because they may lie
    // unaligned.
    std::memcpy(&keyLength, bytes.data() + 8, 4);
    std::vector<RecordAt> records;
    for (std::size_t at = 12 + keyLength; at < bytes.size();) {
        std::uint32_t failureLength = 0, count = 0;
        std::memcpy(&failureLength, bytes.data() + at + failureLengthAt, 4);
        std::memcpy(&count, bytes.data() + at + failureAt + failureLength, 4);
        const std::size_t points = at + failureAt + failureLength + 4;
        // The points, then a count of quarter turns a point, then the checksum.
        records.push_back({at, points + (16 + 4) * count + 4 - at, points, count});
        at += records.back().size;
    }
    return records;
}

// The checksum made to hold again over a record's edited bytes, carried on
// from `from` (the sweep's own, as the journal's are: what the journal's
// contents must then be checked for).
void Resum(std::string& bytes, const RecordAt& r, std::uint32_t from)
{
    // Uses just the record's start and size, so callers may leave the other two fields of RecordAt
    // at 0.
    const std::uint32_t crc = Crc32c(from, bytes.data() + r.start, r.size - 4);
    std::memcpy(bytes.data() + r.Crc(), &crc, 4);
}

}  // namespace

TEST(SweepJournal, ADamagedRecordAndAllAfterItAreRunAgainNeverTakenForData)
{
    // Runs that lock, that fail in their step and that fail later, with
    // their exponents.
    SweepInputs sweep = SmallSweep(6, 2);
    // Fills the exponent fields, so that the damage done to them below hits real values.
    sweep.base.lyapunov = true;
    const std::int64_t count = sweep.RunCount();
    const std::vector<std::string> fresh = RowsOf(sweep);
    const std::string path = testing::TempDir() + "sweep_damage.journal";
    {
        SweepJournal journal(path, sweep, JournalStart::restart);
        RunSweepInOrder(sweep, {0, count}, 2, [&](SweepResult&& result) { journal.Add(result); });
        journal.Sync();
    }
    const std::string whole = FileBytesOf(path);
    const std::vector<RecordAt> records = RecordsOf(whole);
    // One record a run, written in the order of the runs, so records[i] is run i. The indices and
    // expected counts below rest on this.
    ASSERT_EQ(static_cast<std::int64_t>(records.size()), count);
    const RecordAt& locked = records[3];  // A3 = 1.2, A2 = 0: a run with every point
    ASSERT_EQ(locked.pointCount, 5u);
    ASSERT_EQ(records[0].pointCount, 0u);  // A3 = 0: no step
    const auto flip = [](std::string& b, std::size_t at, unsigned char bit) { b[at] = char(b[at] ^ bit); };
    // The value this sweep's record checksums are carried on from; a record summed from anything
    // else does not pass as its own.
    const std::uint32_t sum = SweepSum(sweep);

    struct Damage {
        const char* name;
        std::function<void(std::string&)> apply;
        // Also the number of runs expected to be held: reading stops at the first bad record, so
        // damage to record 3 leaves runs 0 to 2 and gives up the nine after them, whole as they
        // are.
        std::size_t firstDamaged;  // records before it are taken back
    };
    // Entries with 3 damage the locked run's record, those with records.size() append after all
    // twelve. In a point's 16 bytes y comes second, so `16 * 2 + 15` is the last byte of the third
    // point's y, which holds its sign.
    const Damage damages[] = {
        {"5000 zero bytes at the end", [](std::string& b) { b.append(5000, '\0'); }, records.size()},
        {"a record cut short", [&](std::string& b) { b.resize(records.back().start + 30); }, records.size() - 1},
        {"a bit of a point", [&](std::string& b) { flip(b, locked.points + 5, 0x10); }, 3},
        {"the sign of a y", [&](std::string& b) { flip(b, locked.points + 16 * 2 + 15, 0x80); }, 3},
        {"the step", [&](std::string& b) { flip(b, locked.Field(stepAt), 1); }, 3},
        {"the exponent", [&](std::string& b) { flip(b, locked.Field(exponentAt) + 7, 0x40); }, 3},
        {"the divergence", [&](std::string& b) { flip(b, locked.Field(divergenceAt), 1); }, 3},
        {"the spread", [&](std::string& b) { flip(b, locked.Field(spreadAt) + 7, 0x40); }, 3},
        {"the flags", [&](std::string& b) { flip(b, locked.Field(flagsAt), 4); }, 3},
        {"the failure text", [&](std::string& b) { flip(b, records[0].Field(failureAt) + 2, 0x20); }, 0},
        {"the point count", [&](std::string& b) { flip(b, locked.points - 4, 1); }, 3},
        {"the index", [&](std::string& b) { flip(b, locked.Field(0), 1); }, 3},
        {"the checksum", [&](std::string& b) { flip(b, locked.Crc(), 1); }, 3},
        // A checksum of the record's bytes alone, as one forged without the
        // sweep would have it.
        {"a bit of a point, the record's own checksum made good",
         [&](std::string& b) {
             flip(b, locked.points + 5, 0x10);
             // Starts from 0 instead of `sum`: the record agrees with itself, and just the missing
             // tie to the sweep gives it away.
             Resum(b, locked, 0);
         },
         3},
        {"one point fewer, checksum made good",
         [&](std::string& b) {
             const std::uint32_t fewer = 4;
             std::memcpy(b.data() + locked.points - 4, &fewer, 4);
             RecordAt cut = locked;
             cut.size -= 16;
             b.erase(locked.points + 64, 16);
             Resum(b, cut, sum);
         },
         3},
        {"a record of the last run with no points, checksum made good",
         [&](std::string& b) {
             // Copies the locked record up to and including its point count, and adds four bytes
             // to hold a checksum.
             std::string extra = b.substr(locked.start, locked.points - locked.start) + std::string(4, '\0');
             const std::int64_t last = count - 1;
             std::memcpy(extra.data(), &last, 8);
             // The point count sits in the four bytes right before the points; zeroed, it agrees
             // with a record that has none. As the checksum is then made to hold, the refusal has
             // to come from the contents.
             std::memset(extra.data() + locked.points - locked.start - 4, 0, 4);
             b += extra;
             Resum(b, {b.size() - extra.size(), extra.size(), 0, 0}, sum);
         },
         records.size()},
        {"a second record of a run, one point edited",
         [&](std::string& b) {
             b += whole.substr(locked.start, locked.size);
             // The copy keeps its old checksum, which no longer fits after this flip.
             flip(b, b.size() - 4 - 16, 1);
         },
         records.size()},
        {"a second record of a run, with a good checksum",
         [&](std::string& b) {
             b += whole.substr(locked.start, locked.size);
             flip(b, b.size() - 4 - 16, 1);
             // Now the checksum holds for the altered copy, so its contents must get it refused;
             // an exact copy is accepted further down.
             Resum(b, {b.size() - locked.size, locked.size, 0, 0}, sum);
         },
         records.size()},
    };
    for (const Damage& damage : damages) {
        std::string bytes = whole;
        damage.apply(bytes);
        // Writes the file anew, which also clears away what the previous case's resumed journal
        // added to it.
        WriteBytes(path, bytes);
        SweepJournal resumed(path, sweep, JournalStart::resume);
        EXPECT_EQ(resumed.HeldCount(), static_cast<std::int64_t>(damage.firstDamaged)) << damage.name;
        EXPECT_GT(resumed.DroppedBytes(), 0) << damage.name;
        const FinishedRuns finished{[&](std::int64_t i) { return resumed.Holds(i); },
                                    [&](std::int64_t i) { return resumed.Replay(i); }};
        std::vector<std::string> rows;
        RunSweepInOrder(
            sweep, {0, count}, 2,
            [&](SweepResult&& result) {
                if (!resumed.Holds(result.point.index))
                    resumed.Add(result);
                AppendRunRow(rows.emplace_back(), result);
            },
            {.finished = &finished});
        // The rows were appended as they arrived, so this checks their order as well as that
        // replayed and recomputed runs together give the undamaged result.
        EXPECT_EQ(rows, fresh) << damage.name;
    }
    // A whole second record of a run, as an MPI job's rank 0 may write, is
    // the same run.
    WriteBytes(path, whole + whole.substr(locked.start, locked.size));
    SweepJournal again(path, sweep, JournalStart::resume);
    // The repeated record is neither counted as a thirteenth run nor reported as dropped.
    EXPECT_EQ(again.HeldCount(), count);
    EXPECT_EQ(again.DroppedBytes(), 0);
    again.Remove();
}

TEST(SweepJournal, AnotherSweepsRecordsAfterThisSweepsHeaderAreRunAgain)
{
    // Another start, the same steps: every record of the one agrees with
    // the other in all but its checksum, and the points differ.
    const SweepInputs sweep = SmallSweep(6, 2);
    SweepInputs other = sweep;
    other.base.x0 = 0.5;
    // Gives a sweep's point rows. With both pointers null it simply runs the sweep; with them it
    // replays what the journal holds and adds the rest.
    const auto pointsOf = [](const SweepInputs& s, const FinishedRuns* finished, SweepJournal* journal) {
        std::string points;
        RunSweepInOrder(
            s, {0, s.RunCount()}, 2,
            [&](SweepResult&& result) {
                if (journal && !journal->Holds(result.point.index))
                    journal->Add(result);
                AppendPointRows(points, result);
            },
            {.finished = finished});
        return points;
    };
    const std::string fresh = pointsOf(sweep, nullptr, nullptr);
    // If the two sweeps gave the same points, taking the wrong records would go unnoticed and the
    // final comparison would prove nothing.
    ASSERT_NE(pointsOf(other, nullptr, nullptr), fresh);
    const std::string path = testing::TempDir() + "sweep_spliced.journal";
    // Writes a journal at the shared path and returns its bytes once it is closed. Without runs,
    // that is the header alone.
    const auto journalOf = [&](const SweepInputs& s, bool withRuns) {
        {
            SweepJournal journal(path, s, JournalStart::restart);
            if (withRuns)
                RunSweepInOrder(s, {0, s.RunCount()}, 2, [&](SweepResult&& result) { journal.Add(result); });
            journal.Sync();
        }
        return FileBytesOf(path);
    };
    const std::string header = journalOf(sweep, false);
    const std::string others = journalOf(other, true);
    // The leading eight bytes agree, so the spliced records cannot be turned away for the
    // journal's version.
    ASSERT_EQ(others.compare(0, 8, header, 0, 8), 0);
    // The first record's start is also the length of the other journal's header.
    const std::size_t otherHeader = RecordsOf(others).front().start;
    WriteBytes(path, header + others.substr(otherHeader));
    SweepJournal resumed(path, sweep, JournalStart::resume);
    EXPECT_EQ(resumed.HeldCount(), 0);
    // Everything behind the header is dropped, from the first record on; the header itself is not
    // counted.
    EXPECT_EQ(resumed.DroppedBytes(), static_cast<std::int64_t>(others.size() - otherHeader));
    const FinishedRuns finished{[&](std::int64_t i) { return resumed.Holds(i); },
                                [&](std::int64_t i) { return resumed.Replay(i); }};
    EXPECT_EQ(pointsOf(sweep, &finished, &resumed), fresh);
    resumed.Remove();
}

TEST(SweepJournal, AJournalOfAnEarlierVersionIsRefusedSayingSo)
{
    const SweepInputs sweep = SmallSweep(6, 2);
    const std::string path = testing::TempDir() + "sweep_version.journal";
    {
        SweepJournal journal(path, sweep, JournalStart::restart);
        RunSweepInOrder(sweep, {0, sweep.RunCount()}, 2, [&](SweepResult&& result) { journal.Add(result); });
        journal.Sync();
    }
    // Its records summed from nothing, as version 3 wrote them.
    std::string bytes = FileBytesOf(path);
    // The eighth byte carries the version as a digit. Changing it moves nothing, so RecordsOf
    // still finds the records.
    bytes[7] = '3';
    // The positions are worked out once, before the loop, and Resum overwrites checksums in place,
    // so they stay right while the bytes change.
    for (const RecordAt& record : RecordsOf(bytes))
        Resum(bytes, record, 0);
    WriteBytes(path, bytes);
    try {
        SweepJournal journal(path, sweep, JournalStart::resume);
        ADD_FAILURE() << "resumed a journal of another version";
    } catch (const JournalError& error) {
        EXPECT_EQ(error.message, "'" + path + "' is the journal of another version of kelvora-sweep, whose records "
                                              "this one does not read: --restart starts the sweep over");
    }
    std::remove(path.c_str());
}
