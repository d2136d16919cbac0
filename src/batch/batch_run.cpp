#include "batch/batch_run.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include <QImage>
#include <QString>

#include "failure.h"
#include "plot/compute_command.h"
#include "plot/picture_sizes.h"
#include "plot/raster_surface.h"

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

class StdoutListing : public ListingSink {
public:
    void AppendLine(const std::string& line) override
    {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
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
bool WriteSeries(const std::string& path, const RunResult& result)
{
    std::ofstream out(path, std::ios::binary);
    out << "n,T,X,Y\n";
    for (std::int32_t n = 0; n < result.params.k; ++n) {
        out << n << ',' << SeventeenDigits(result.XT[n].T) << ',' << SeventeenDigits(result.XY[n].X)
            << ',' << SeventeenDigits(result.XY[n].Y) << '\n';
    }
    out.flush();
    return static_cast<bool>(out);
}

// The picture as it stands, white where nothing was drawn.
bool WritePicture(RasterPicture& picture, const std::string& path)
{
    picture.Surface();
    return picture.View().save(QString::fromStdString(path), "PNG");
}

}  // namespace

int RunBatch(const BatchOptions& options, const std::string& separator)
{
    BatchInputs inputs(options, separator);
    StdoutListing listing;
    RasterPicture iimg(timePlotWidth, timePlotHeight);
    RasterPicture iimg2(phasePlotWidth, phasePlotHeight);
    std::vector<std::string> unwritten;
    bool computeFailed = false;
    std::string failureText;
    try {
        ComputeAndDraw(inputs, listing, separator, iimg, iimg2, [&](const RunResult& result) {
            if (options.seriesFile && !WriteSeries(*options.seriesFile, result))
                unwritten.push_back(*options.seriesFile);
        });
    } catch (...) {
        computeFailed = true;
        failureText = FailureBoxText(CurrentFailure().Message());
    }
    std::fflush(stdout);

    // The pictures are written whatever became of the Compute.
    for (const auto& [file, picture] : {std::pair{options.timePlotFile, &iimg},
                                        std::pair{options.phasePlotFile, &iimg2}}) {
        if (file && !WritePicture(*picture, *file))
            unwritten.push_back(*file);
    }
    for (const std::string& file : unwritten)
        std::cerr << "kelvora-batch: cannot write '" << file << "'\n";
    // The Compute's failure is always the last line.
    if (computeFailed)
        std::cerr << failureText << "\n";
    return computeFailed || !unwritten.empty() ? 1 : 0;
}
