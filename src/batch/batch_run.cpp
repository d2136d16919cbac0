#include "batch/batch_run.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "failure.h"
#include "run/run_computation.h"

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
void WriteSeries(const std::string& path, const RunResult& result)
{
    std::ofstream out(path, std::ios::binary);
    out << "n,T,X,Y\n";
    for (std::int32_t n = 0; n < result.params.k; ++n) {
        out << n << ',' << SeventeenDigits(result.XT[n].T) << ',' << SeventeenDigits(result.XY[n].X) << ','
            << SeventeenDigits(result.XY[n].Y) << '\n';
    }
    out.flush();
    if (!out)
        throw Exception("Cannot write '" + path + "'");
}

}  // namespace

int RunBatch(const BatchOptions& options, const std::string& separator)
{
    BatchInputs inputs(options, separator);
    StdoutListing listing;
    int exitCode = 0;
    try {
        const RunResult result = RunComputation(inputs, listing, separator);
        if (options.seriesFile)
            WriteSeries(*options.seriesFile, result);
    } catch (...) {
        const Exception failure = CurrentFailure();
        std::fflush(stdout);
        std::cerr << FailureBoxText(failure.Message()) << "\n";
        exitCode = 1;
    }
    std::fflush(stdout);
    return exitCode;
}
