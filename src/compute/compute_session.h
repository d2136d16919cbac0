#pragma once
// One Compute for a front end without a window (the batch tool, the page's
// entry, the listing driver): the field texts as given, the window's
// defaults for the rest, both pictures, and the failure turned into the
// failure box's text and the exit code of the command-line tools.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "compute/compute_command.h"
#include "plot/picture_sizes.h"
#include "plot/raster_surface.h"

// The exit codes of the command-line tools.
inline constexpr int exitSuccess = 0;
inline constexpr int exitComputeFailed = 1;
inline constexpr int exitUsageError = 2;
// An output could not be written; wins over a failed Compute.
inline constexpr int exitOutputFailed = 3;

// A command line the tool cannot take, with what is wrong in it (exit 2).
struct UsageError {
    std::string message;
};

// The fields as given; a field left out takes the window's default text,
// with the separator in place of its decimal comma.
class GivenFields : public RunInputs {
public:
    GivenFields(std::map<Field, std::string> texts, bool details, std::string separator);
    std::string FieldText(Field field) const override;
    bool DetailsShown() const override;
    const std::string& Separator() const { return separator_; }

private:
    std::map<Field, std::string> texts_;
    bool details_;
    std::string separator_;
};

class ComputeSession {
public:
    // Blanks both pictures, runs and draws, as the window's Compute; the
    // listing goes to `listing`, and `onSeries` sees the run's result before
    // anything is drawn. A failure of the Compute is kept as its box text;
    // a ListingStopped (the listing's own destination failed) passes through.
    void Run(const GivenFields& inputs, ListingSink& listing, const MemoryProbe& memory = SystemMemoryLimits,
             const std::function<void(const RunResult&)>& onSeries = {});

    // The failure box's text (period rule applied), when the Compute failed.
    const std::optional<std::string>& Failure() const { return failure_; }
    int ExitCode() const { return failure_ ? exitComputeFailed : exitSuccess; }

    RasterPicture timePlot{timePlotWidth, timePlotHeight};
    RasterPicture phasePortrait{phasePlotWidth, phasePlotHeight};

private:
    std::optional<std::string> failure_;
};
