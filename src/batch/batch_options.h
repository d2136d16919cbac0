#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "compute/compute_session.h"
#include "run/run_inputs.h"

// The batch tool's command line: the seven field texts, the details flag, the
// separator and the files to write.
struct BatchOptions {
    std::map<Field, std::string> fields;  // only the fields given
    bool details = false;
    std::optional<std::string> separator;
    std::optional<std::string> timePlotFile;
    std::optional<std::string> phasePlotFile;
    std::optional<std::string> seriesFile;
    bool help = false;
    bool version = false;

    // Whether an output file is "-": it takes standard output from the listing.
    bool WritesToStandardOutput() const;
};

// Reads "--name value" and "--name=value" forms; a value may begin with "-",
// so "--x0 -5" works, and the last of an option given twice holds. Throws
// UsageError on anything it does not know.
BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments);

// Throws UsageError when two outputs name the same file (the one would
// replace the other), unless that file is a device or a pipe.
void CheckDistinctOutputs(const BatchOptions& options);

// The text of --help, with the window's default field texts written with
// `separator`.
std::string BatchUsage(const std::string& separator);
