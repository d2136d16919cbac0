#include "batch/batch_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>


#include "batch/batch_output.h"
#include "platform/qt/output_file.h"
#include "failure.h"
#include "compute/compute_session.h"
#include "png_file/png_file.h"
#include "run/number_text.h"

namespace {

// Standard output that failed: the run stops at once.
struct ListingNotWritten : ListingStopped {
    explicit ListingNotWritten(std::string why) : reason(std::move(why)) {}
    std::string reason;
};

// Each line as it is produced; a write the system refuses (a full disk, a
// closed descriptor, a reader that went away) ends the run. Nothing when an
// output file goes to standard output instead.
class StdoutListing : public ListingSink {
public:
    explicit StdoutListing(bool wanted) : wanted_(wanted) {}
    void AppendLine(const std::string& line) override
    {
        if (!wanted_)
            return;
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
            std::fputc('\n', stdout) == EOF)
            throw ListingNotWritten{std::strerror(errno)};
    }
    void Finish()
    {
        if (std::fflush(stdout) != 0)
            throw ListingNotWritten{std::strerror(errno)};
    }

private:
    bool wanted_;
};

// CSV of both series with a point as decimal separator and 17 significant
// digits, enough to give back every double exactly.
std::string WriteSeries(const std::string& path, const RunResult& result)
{
    OutputFile file(path);
    std::string text = "n,T,X,Y\n";
    for (std::int32_t n = 0; n < result.params.k; ++n) {
        text += std::to_string(n) + ',' + SeventeenDigits(result.XT[n].T) + ',' +
                SeventeenDigits(result.XY[n].X) + ',' + SeventeenDigits(result.XY[n].Y) + '\n';
        if (text.size() >= 1 << 16) {
            file.Write(text);
            text.clear();
        }
    }
    file.Write(text);
    return file.Commit();
}

// The picture as it stands, white where nothing was drawn.
std::string WritePicture(RasterPicture& picture, const std::string& path)
{
    picture.Surface();
    return WritePng(picture.Drawn(), path);
}

// Whatever keeps a file from being written, running out of memory included,
// is that file's failure.
template <typename Write>
std::string Reason(Write write)
{
    try {
        return write();
    } catch (const std::bad_alloc&) {
        return MemoryFailure(MemoryShortage::elsewhere).Message();
    }
}

}  // namespace

BatchReport RunBatch(const BatchOptions& options, const std::string& separator)
{
    const GivenFields inputs(options.fields, options.details, separator);
    StdoutListing listing(!options.WritesToStandardOutput());
    ComputeSession session;
    BatchReport report;
    std::vector<std::pair<std::string, std::string>> unwritten;  // file, reason
    try {
        session.Run(inputs, listing, SystemMemoryLimits, [&](const RunResult& result) {
            if (!options.seriesFile)
                return;
            std::string reason = Reason([&] { return WriteSeries(*options.seriesFile, result); });
            if (!reason.empty())
                unwritten.emplace_back(*options.seriesFile, std::move(reason));
        });
        // The lines before a failure are written too.
        listing.Finish();
    } catch (const ListingNotWritten& stopped) {
        report.ListingNotWritten(stopped.reason);
        if (session.Failure())
            report.Failure(*session.Failure());
        report.exitCode = exitOutputFailed;
        return report;
    }
    const std::optional<std::string>& failure = session.Failure();

    // The pictures are written whatever became of the Compute.
    for (const auto& [file, picture] : {std::pair{options.timePlotFile, &session.timePlot},
                                        std::pair{options.phasePlotFile, &session.phasePortrait}}) {
        if (!file)
            continue;
        std::string reason = Reason([&] { return WritePicture(*picture, *file); });
        if (!reason.empty())
            unwritten.emplace_back(*file, std::move(reason));
    }
    for (const auto& [file, reason] : unwritten)
        report.FileNotWritten(file, reason);
    // The Compute's failure is always the last line.
    if (failure)
        report.Failure(*failure);
    report.exitCode = !unwritten.empty() ? exitOutputFailed : session.ExitCode();
    return report;
}
