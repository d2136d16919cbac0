// The explorer's side of the core in the page. Every worker reads the sweep
// from kelvora-sweep's options and runs the runs it is given, sending each
// as its journal record; the one worker that gathers takes the records in
// the order of the runs into the picture and the two tables, as
// kelvora-sweep does, and shows a run under a click.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "explore/explorer_texts.h"
#include "explore/picture_frame.h"
#include "explore/run_summary.h"
#include "explore/run_records.h"
#include "explore/sweep_gatherer.h"
#include "run_view/run_view.h"
#include "failure.h"
#include "sweep_options/read_sweep.h"
#include "web/json_text.h"
#include "web/page_messages.h"

namespace {

struct PageSweep {
    SweepInputs sweep;
    // The gathering worker's only, with what each run taken is.
    std::unique_ptr<SweepGatherer> gathered;
    std::vector<RunSummary> summaries;
};

std::unique_ptr<PageSweep> current;

// The arguments, each ended by a NUL.
std::vector<std::string> Arguments(const char* block, int length)
{
    std::vector<std::string> arguments;
    std::string argument;
    for (const char c : std::string_view(block, static_cast<std::size_t>(length))) {
        if (c != '\0') {
            argument += c;
        } else {
            arguments.push_back(argument);
            argument.clear();
        }
    }
    return arguments;
}

// The page writes no file and runs on its own workers.
void RefuseWhatIsNotForThePage(const SweepOptions& options)
{
    const std::pair<bool, const char*> refused[] = {
        {options.pointsFile.has_value(), "--points"}, {options.runsFile.has_value(), "--runs"},
        {options.pngFile.has_value(), "--png"},       {options.threads.has_value(), "--threads"},
        {options.resume, "--resume"},                 {options.restart, "--restart"},
        {options.help, "--help"},                     {options.version, "--version"}};
    for (const auto& [given, name] : refused)
        if (given)
            throw UsageError{std::string("option ") + name + " is not for the page: it computes on its workers "
                                                             "and offers the files as downloads"};
}

// In the explorer's own words, as its window says it.
void RefuseInRussian(const SweepCheck& check, const SweepOptions&)
{
    throw Exception(explorer_texts::ProblemText(check.problem));
}

// The options as the view's form shows them.
std::string Description(const SweepOptions& options, const PageSweep& page)
{
    std::string json = "{\"runs\": " + std::to_string(page.sweep.RunCount()) + ", \"runsNoun\": " +
                       Quoted(explorer_texts::RunsNoun(page.sweep.RunCount()));
    if (page.gathered)
        json += ", \"width\": " + std::to_string(page.gathered->Picture()->Width()) +
                ", \"height\": " + std::to_string(page.gathered->Picture()->Height());
    json += ", \"fields\": {";
    bool first = true;
    for (const auto& [field, text] : options.fields) {
        json += (first ? "" : ", ") + Quoted(VariedName(field)) + ": " + Quoted(text);
        first = false;
    }
    json += "}, \"vary\": [";
    for (std::size_t i = 0; i < options.vary.size(); ++i) {
        const VaryOption& v = options.vary[i];
        json += (i ? ", " : "") + std::string("{\"name\": ") + Quoted(v.name) + ", \"from\": " + Quoted(v.from) +
                ", \"to\": " + Quoted(v.to) + ", \"count\": " + Quoted(v.count) + "}";
    }
    json += "], \"stepsPerPeriod\": " + std::to_string(options.stepsPerPeriod) +
            ", \"transientPeriods\": " + std::to_string(options.transientPeriods) +
            ", \"periods\": " + std::to_string(options.periods) +
            ", \"lyapunov\": " + (options.lyapunov ? "true" : "false") +
            ", \"follow\": " + (options.follow ? "true" : "false") +
            // A followed sweep's runs go a row at a time, one after another.
            ", \"chunk\": " + (page.sweep.follow ? std::to_string(page.sweep.RowLength()) : "null") +
            ", \"separator\": " + (options.separator ? Quoted(*options.separator) : "null") + "}";
    return json;
}

}  // namespace

extern "C" {

// Reads the sweep of kelvora-sweep's options (`length` bytes, each option
// ended by a NUL), the fields with `separator` unless the options give one.
// Posts "sweep" with what the view shows of it (JSON), or "sweep-failure"
// with what keeps it from running. The gathering worker (`gather`) makes
// the picture and the tables as well.
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_open(const char* arguments, int length, const char* separator,
                                             int separatorLength, int gather)
{
    current.reset();
    try {
        const SweepOptions options = ParseSweepOptions(Arguments(arguments, length));
        RefuseWhatIsNotForThePage(options);
        auto page = std::make_unique<PageSweep>();
        // The command line's words, but for what keeps the sweep from
        // running, which the explorer says in its own.
        const SweepWording wording{commandLineWording.field, commandLineWording.bound, RefuseInRussian};
        page->sweep = ReadSweep(options,
                                options.separator.value_or(std::string(separator, static_cast<std::size_t>(separatorLength))),
                                wording);
        if (gather)
            page->gathered = std::make_unique<SweepGatherer>(page->sweep, Gathered{true, true, true});
        Post("sweep", Description(options, *page));
        current = std::move(page);
    } catch (const UsageError& error) {
        Post("sweep-failure", error.message);
    } catch (...) {
        Post("sweep-failure", FailureBoxText(CurrentFailure().Message()));
    }
}

// Runs `count` runs from `first` and posts their records ("records").
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_run(double first, double count)
{
    std::string records;
    const std::uint32_t sweepSum = SweepSum(current->sweep);
    RunRunsOfSweep(current->sweep, static_cast<std::int64_t>(first), static_cast<std::int64_t>(count),
                   [&](SweepResult&& result) { AppendRunRecord(records, result, sweepSum); });
    Post("records", records);
}

// Takes whole records of the runs that come next, in order, into the
// picture and the tables; returns how many runs they held. Bytes that are no
// whole records of the sweep take nothing: "sweep-failure" says so, and -1.
EMSCRIPTEN_KEEPALIVE int kelvora_sweep_take(const char* records, int length)
{
    std::vector<SweepResult> results;
    if (!ReadRunRecords(std::string_view(records, static_cast<std::size_t>(length)), current->sweep,
                        SweepSum(current->sweep), results)) {
        Post("sweep-failure", explorer_texts::damagedRuns);
        return -1;
    }
    for (const SweepResult& result : results) {
        current->gathered->Take(result);
        current->summaries.push_back(SummaryOf(result));
    }
    return static_cast<int>(results.size());
}

// The picture of the runs taken so far (picture 2).
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_picture()
{
    PostPicture(2, current->gathered->Picture()->Drawn());
}

// The two tables, as kelvora-sweep writes them ("points", "runs").
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_tables()
{
    Post("points", current->gathered->Points());
    Post("runs", current->gathered->Runs());
}

}  // extern "C"

namespace {

// The run taken whose dot or cell holds the pixel.
std::optional<std::int64_t> TakenRunAt(int x, int y)
{
    const std::optional<std::int64_t> run = current->gathered->Picture()->RunAt(x, y);
    return run && *run < current->gathered->Taken() ? run : std::nullopt;
}

}  // namespace

extern "C" {

// The run taken whose dot or cell holds the pixel; −1 for none. Posts where
// it is drawn ("place": left, top, width, height) to mark it.
EMSCRIPTEN_KEEPALIVE double kelvora_sweep_run_at(int x, int y)
{
    const std::optional<std::int64_t> run = TakenRunAt(x, y);
    if (!run)
        return -1;
    if (const std::optional<PlotArea> place = current->gathered->Picture()->PlaceOf(*run))
        Post("place", "[" + std::to_string(place->left) + ", " + std::to_string(place->top) + ", " +
                          std::to_string(place->Width()) + ", " + std::to_string(place->Height()) + "]");
    return static_cast<double>(*run);
}

// What the pointer is over ("under"): the run's values and class, or
// nothing away from every run.
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_text_at(int x, int y)
{
    const std::optional<std::int64_t> run = TakenRunAt(x, y);
    Post("under", run ? SummaryText(current->sweep, *run, current->summaries[static_cast<std::size_t>(*run)]) : "");
}

// The ranges a rectangle of the picture covers, for a closer look
// ("within": [[FROM, TO], …] with a point, or [] where it covers too little).
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_within(int x0, int y0, int x1, int y1)
{
    std::string json = "[";
    if (const auto within = current->gathered->Picture()->Within(x0, y0, x1, y1))
        for (std::size_t i = 0; i < within->size(); ++i)
            json += (i ? ", [" : "[") + Quoted(FewestDigits((*within)[i].from)) + ", " +
                    Quoted(FewestDigits((*within)[i].to)) + "]";
    Post("within", json + "]");
}

// The run as the main window would show it: its description ("run"), its
// time plot (picture 3) and its phase portrait with its points (picture 4),
// of its settled end or (`whole`) of the whole run.
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_show_run(double index, int whole)
{
    try {
        const RunView view =
            ShowRun(current->sweep, static_cast<std::int64_t>(index), whole ? RunPart::whole : RunPart::settled);
        Post("run", view.description);
        PostPicture(3, view.timePlot.Drawn());
        PostPicture(4, view.phasePortrait.Drawn());
    } catch (...) {
        Post("failure", FailureBoxText(CurrentFailure().Message()));
    }
}
}
