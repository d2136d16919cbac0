#pragma once
// The sweep tool's work once its command line is read: the inputs, the
// memory check, the runs, the files.

#include <optional>
#include <string>
#include <vector>

#include "explore/picture_overlay.h"
#include "explore/sweep_inputs.h"
#include "explore/sweep_runner.h"
#include "explore/stop_request.h"
#include "platform/qt/output_file.h"
#include "tool_options/sweep_options.h"

// What the tool has to say on stderr once it is done, and its exit code.
struct SweepReport {
    int exitCode = exitSuccess;
    // Stopped by `stop` before every run was done: no output was written.
    bool stopped = false;
    // A process of several that cannot go on: the whole job is ended.
    bool abortJob = false;
    std::vector<std::string> lines;
    void Print() const;
    // Adds the line (control characters escaped) and takes the code.
    SweepReport& Fail(const std::string& line, int code);
    // Adds a line that is no failure.
    void Note(const std::string& line) { lines.push_back(line); }
};

// The sweep the options describe, the fields read with `separator`. A usage
// error throws UsageError; a field that cannot be read throws its failure.
SweepInputs SweepOf(const SweepOptions& options, const std::string& separator);

// Runs the sweep on `threads` threads and writes the files the options name;
// a progress line on stderr when it is a terminal. The runs are kept in a
// journal (JournalPath) until every output is written; when `stop` becomes true no further run starts, and the
// journal keeps those done for --resume.
SweepReport RunSweepCommand(const SweepOptions& options, const SweepInputs& sweep, const Overlay& overlay,
                            int threads, StopToken stop);

// What the tool says where not one thread could be started for the runs.
std::string NoThreadLine(const NoThreadStarted& failure);

// The three outputs, in the order in which the first file of its own holds
// the journal.
std::vector<NamedOutput> NamedOutputs(const SweepOptions& options);
// Those given that are files of their own: not a device, a pipe or standard
// output, which take whatever is written to them and have no folder of their
// own to keep a journal in.
std::vector<NamedOutput> OwnFileOutputs(const SweepOptions& options);

// The journal's path: the first file of its own with ".journal" added; none
// without one.
std::optional<std::string> JournalPath(const SweepOptions& options);

// Whether what the sweep holds at once (the picture and what it is drawn
// from, the runs in flight, the journal's index) fits in the memory there is.
bool SweepFitsInMemory(const SweepOptions& options, const SweepInputs& sweep, int threads);
