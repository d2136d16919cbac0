#include "batch/batch_run.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "batch/batch_output.h"
#include "batch/output_file.h"
#include "failure.h"
#include "compute/compute_command.h"
#include "plot/picture_sizes.h"
#include "plot/raster_surface.h"
#include "plot/qt/raster_image.h"

namespace {

class BatchInputs : public RunInputs {
public:
    BatchInputs(const BatchOptions& options, const std::string& separator)
        : options_(options), separator_(separator) {}
    std::string FieldText(Field field) const override
    {
        return BatchFieldText(options_, field, separator_);
    }
    bool DetailsShown() const override { return options_.details; }

private:
    const BatchOptions& options_;
    const std::string& separator_;
};

// Standard output that failed: the run stops at once.
struct ListingNotWritten {
    std::string reason;
};

// Each line as it is produced; a write the system refuses (a full disk, a
// closed descriptor, a reader that went away) ends the run.
class StdoutListing : public ListingSink {
public:
    void AppendLine(const std::string& line) override
    {
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
            std::fputc('\n', stdout) == EOF)
            throw ListingNotWritten{std::strerror(errno)};
    }
    void Finish()
    {
        if (std::fflush(stdout) != 0)
            throw ListingNotWritten{std::strerror(errno)};
    }
};

std::string SeventeenDigits(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::general, 17).ptr;
    return std::string(buffer, end);
}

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

// The picture as it stands, white where nothing was drawn. It is encoded in
// memory first, so that only plain writes can fail.
std::string WritePicture(RasterPicture& picture, const std::string& path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.Surface();
    if (!ViewOf(picture.Drawn()).save(&buffer, "PNG"))
        return "the picture cannot be encoded";
    OutputFile file(path);
    file.Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    return file.Commit();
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
    BatchInputs inputs(options, separator);
    StdoutListing listing;
    RasterPicture iimg(timePlotWidth, timePlotHeight);
    RasterPicture iimg2(phasePlotWidth, phasePlotHeight);
    BatchReport report;
    std::vector<std::pair<std::string, std::string>> unwritten;  // file, reason
    std::optional<std::string> failure;
    try {
        try {
            ComputeAndDraw(inputs, listing, separator, iimg, iimg2, SystemMemoryLimits,
                           [&](const RunResult& result) {
                               if (!options.seriesFile)
                                   return;
                               std::string reason =
                                   Reason([&] { return WriteSeries(*options.seriesFile, result); });
                               if (!reason.empty())
                                   unwritten.emplace_back(*options.seriesFile, std::move(reason));
                           });
        } catch (const ListingNotWritten&) {
            throw;
        } catch (...) {
            failure = FailureBoxText(CurrentFailure().Message());
        }
        // The lines before a failure are written too.
        listing.Finish();
    } catch (const ListingNotWritten& stopped) {
        report.ListingNotWritten(stopped.reason);
        if (failure)
            report.Failure(*failure);
        report.exitCode = exitOutputFailed;
        return report;
    }

    // The pictures are written whatever became of the Compute.
    for (const auto& [file, picture] : {std::pair{options.timePlotFile, &iimg},
                                        std::pair{options.phasePlotFile, &iimg2}}) {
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
    report.exitCode = !unwritten.empty() ? exitOutputFailed : failure ? exitComputeFailed : exitSuccess;
    return report;
}
