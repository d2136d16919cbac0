#include "sweep_tool/sweep_ranks.h"

#include <mpi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "sweep_tool/sweep_journal.h"
#include "failure.h"
#include "sweep_tool/sweep_outputs.h"

namespace {

enum Tag { askTag = 1, chunkTag = 2, runsTag = 3 };

constexpr std::int64_t largestChunk = 256;

// The runs still to do, cut into chunks that shrink as the sweep nears its
// end (guided scheduling): large chunks keep the messages few, small ones
// at the end keep every rank busy to the last, and a rank that gets cheap
// runs (failed ones end early) simply asks again sooner. Followed runs go
// a range (a row's runs still to do) at a time, one after another.
// Without a journal the runs wait in memory for those before them: a chunk
// is handed out only while it starts within `window` runs of the first one
// not yet gathered, so that what waits stays bounded however slow a rank is.
class Chunks {
public:
    Chunks(std::vector<SweepRange> ranges, int ranks, bool whole, std::optional<std::int64_t> window)
        : ranges_(std::move(ranges)), ranks_(ranks), whole_(whole), window_(window)
    {
        for (const SweepRange& r : ranges_)
            left_ += r.end - r.first;
    }

    // The next chunk; an empty one once there is none or the sweep stops;
    // none yet while it would start too far beyond run `gathered`.
    std::optional<SweepRange> Next(bool stopping, std::int64_t gathered)
    {
        std::lock_guard lock(mutex_);
        while (at_ < ranges_.size() && ranges_[at_].first == ranges_[at_].end)
            ++at_;
        if (stopping || at_ == ranges_.size())
            return SweepRange{0, 0};
        SweepRange& range = ranges_[at_];
        if (window_ && range.first - gathered >= *window_)
            return std::nullopt;
        const std::int64_t size =
            whole_ ? range.end - range.first
                   : std::clamp<std::int64_t>(left_ / (4 * std::int64_t{ranks_}), 1, largestChunk);
        const SweepRange chunk{range.first, std::min(range.end, range.first + size), range.start};
        range.first = chunk.end;
        left_ -= chunk.end - chunk.first;
        return chunk;
    }

private:
    std::mutex mutex_;
    std::vector<SweepRange> ranges_;
    std::size_t at_ = 0;
    std::int64_t left_ = 0;
    int ranks_;
    bool whole_;
    std::optional<std::int64_t> window_;
};

// The runs not in the journal, as ranges of consecutive indices; where runs
// are followed, within a row, each with where its first run starts (where
// the run before it, read back from the journal, ended).
std::vector<SweepRange> RunsToDo(const SweepInputs& sweep, SweepJournal* journal)
{
    std::vector<SweepRange> ranges;
    for (std::int64_t i = 0; i < sweep.RunCount(); ++i) {
        if (journal && journal->Holds(i))
            continue;
        const bool rowStart = sweep.follow && i % sweep.RowLength() == 0;
        if (!ranges.empty() && ranges.back().end == i && !rowStart) {
            ++ranges.back().end;
            continue;
        }
        SweepRange range{i, i + 1};
        if (sweep.follow && !rowStart) {
            const SweepResult previous = journal->Replay(i - 1);
            range.start = StartOfFollowed(sweep, i, &previous);
        }
        ranges.push_back(range);
    }
    return ranges;
}

// A chunk as it travels: its bounds and, where it has one, its start.
struct ChunkMessage {
    std::int64_t first;
    std::int64_t end;
    std::int64_t hasStart;
    double x;
    double y;
};

void SendChunk(int rank, SweepRange chunk)
{
    const ChunkMessage message{chunk.first, chunk.end, chunk.start ? 1 : 0, chunk.start ? chunk.start->x : 0,
                               chunk.start ? chunk.start->y : 0};
    MPI_Send(&message, sizeof message, MPI_BYTE, rank, chunkTag, MPI_COMM_WORLD);
}

// Answers every rank's requests with "no more", until each has had it.
void SendEveryRankAway(int ranks)
{
    for (int away = 1; away < ranks; ++away) {
        MPI_Status status;
        MPI_Recv(nullptr, 0, MPI_BYTE, MPI_ANY_SOURCE, askTag, MPI_COMM_WORLD, &status);
        SendChunk(status.MPI_SOURCE, {0, 0});
    }
}

}  // namespace

SweepReport RunSweepOnRanks(const SweepOptions& options, const SweepInputs& sweep, const Overlay& overlay,
                            int threads, int ranks, bool fits, StopToken stop)
{
    SweepReport report;
    if (!fits) {
        SendEveryRankAway(ranks);
        return report.Fail(FailureBoxText(MemoryFailure(MemoryShortage::elsewhere).Message()), exitComputeFailed);
    }
    std::optional<SweepOutputs> outputs;
    try {
        outputs.emplace(options, sweep, overlay);
    } catch (const OutputError& error) {
        SendEveryRankAway(ranks);
        return report.Fail("kelvora-sweep: " + error.message, exitOutputFailed);
    } catch (const JournalError& error) {
        SendEveryRankAway(ranks);
        return report.Fail("kelvora-sweep: " + error.message,
                           error.usage || options.resume ? exitUsageError : exitOutputFailed);
    }
    SweepJournal* journal = outputs->Journal();
    // Without a journal, room for every rank's chunk and as many again.
    const std::int64_t chunkRuns = sweep.follow ? std::max(sweep.RowLength(), largestChunk) : largestChunk;
    Chunks chunks(RunsToDo(sweep, journal), ranks, sweep.follow,
                  journal ? std::nullopt : std::optional<std::int64_t>(2 * chunkRuns * ranks));
    // The first run not yet gathered.
    std::atomic<std::int64_t> gathered = 0;

    // Runs made here or received, not yet kept.
    std::mutex arrivedMutex;
    std::vector<SweepResult> arrived;
    std::atomic<bool> ownDone = false;
    std::exception_ptr ownFault;
    // This rank's own share, on its threads.
    std::thread own([&] {
        try {
            for (;;) {
                const std::optional<SweepRange> chunk = chunks.Next(stop.StopRequested(), gathered);
                if (!chunk) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    continue;
                }
                if (chunk->end <= chunk->first)
                    break;
                RunSweepInOrder(
                    sweep, *chunk, threads,
                    [&](SweepResult&& result) {
                        std::lock_guard lock(arrivedMutex);
                        arrived.push_back(std::move(result));
                    },
                    {.stop = stop});
            }
        } catch (...) {
            ownFault = std::current_exception();
        }
        ownDone = true;
    });
    struct Join {
        std::thread& thread;
        ~Join()
        {
            if (thread.joinable())
                thread.join();
        }
    } join{own};

    // Each run is kept in the journal as it arrives, whatever its place, so
    // that a job that ends now keeps it; the outputs take the runs in order
    // from the journal. Without a journal (the outputs are devices) they
    // wait in memory for the runs before them.
    std::int64_t next = 0;
    std::map<std::int64_t, SweepResult> waiting;
    const auto keep = [&] {
        std::vector<SweepResult> batch;
        {
            std::lock_guard lock(arrivedMutex);
            batch.swap(arrived);
        }
        for (SweepResult& result : batch) {
            if (journal)
                journal->Add(result);
            else
                waiting.emplace(result.point.index, std::move(result));
        }
        while (journal && next < sweep.RunCount() && journal->Holds(next))
            outputs->Take(journal->Replay(next++));
        for (auto first = waiting.begin(); first != waiting.end() && first->first == next; ++next) {
            outputs->Take(first->second);
            first = waiting.erase(first);
        }
        gathered = next;
        return !batch.empty();
    };

    try {
        int working = ranks - 1;  // other ranks not yet sent away
        int out = 0;              // chunks handed out and not back
        const std::uint32_t sweepSum = SweepSum(sweep);
        std::vector<char> bytes;
        std::vector<SweepResult> received;
        // Ranks that asked while no chunk could be handed out yet.
        std::deque<int> asking;
        const auto answer = [&] {
            while (!asking.empty()) {
                const std::optional<SweepRange> chunk = chunks.Next(stop.StopRequested(), next);
                if (!chunk)
                    return;
                SendChunk(asking.front(), *chunk);
                asking.pop_front();
                if (chunk->end > chunk->first)
                    ++out;
                else
                    --working;
            }
        };
        // Stopped, the job ends at once: the other ranks may be anywhere in
        // their chunks, and what they have not sent is run again on --resume.
        while ((working > 0 || out > 0 || !ownDone) && !stop.StopRequested()) {
            int flag = 0;
            MPI_Status status;
            MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &flag, &status);
            if (flag && status.MPI_TAG == askTag) {
                MPI_Recv(nullptr, 0, MPI_BYTE, status.MPI_SOURCE, askTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
                asking.push_back(status.MPI_SOURCE);
            } else if (flag && status.MPI_TAG == runsTag) {
                int size = 0;
                MPI_Get_count(&status, MPI_BYTE, &size);
                bytes.resize(static_cast<std::size_t>(size));
                MPI_Recv(bytes.data(), size, MPI_BYTE, status.MPI_SOURCE, runsTag, MPI_COMM_WORLD,
                         MPI_STATUS_IGNORE);
                received.clear();
                if (!ReadRunRecords(std::string_view(bytes.data(), bytes.size()), sweep, sweepSum, received))
                    throw JournalError{"a rank sent runs that are not this sweep's"};
                std::lock_guard lock(arrivedMutex);
                for (SweepResult& result : received)
                    arrived.push_back(std::move(result));
                --out;
            }
            const bool kept = keep();
            answer();
            if (!kept && !flag)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        join.thread.join();
        if (ownFault)
            std::rethrow_exception(ownFault);
        keep();
    } catch (const JournalError& error) {
        // The other ranks may be anywhere in their chunks: the job ends with
        // what the journal holds.
        report.abortJob = true;
        return report.Fail("kelvora-sweep: " + error.message, exitOutputFailed);
    }
    if (outputs->Taken() < sweep.RunCount()) {
        outputs->Stopped(report);
        report.abortJob = true;
    } else {
        outputs->Write(report);
    }
    return report;
}

void ServeSweep(const SweepInputs& sweep, int threads)
{
    const std::uint32_t sweepSum = SweepSum(sweep);
    std::string records;
    for (;;) {
        MPI_Send(nullptr, 0, MPI_BYTE, 0, askTag, MPI_COMM_WORLD);
        ChunkMessage message{};
        MPI_Recv(&message, sizeof message, MPI_BYTE, 0, chunkTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
        if (message.end <= message.first)
            return;
        records.clear();
        SweepRange chunk{message.first, message.end};
        if (message.hasStart)
            chunk.start = StrobePoint{message.x, message.y};
        RunSweepInOrder(sweep, chunk, threads, [&](SweepResult&& result) { AppendRunRecord(records, result, sweepSum); });
        MPI_Send(records.data(), static_cast<int>(records.size()), MPI_BYTE, 0, runsTag, MPI_COMM_WORLD);
    }
}
