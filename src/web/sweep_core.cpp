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
#include "explore/gathered_sweep.h"
#include "explore/run_records.h"
#include "explore/sweep_memory.h"
#include "explore/sweep_runner.h"
#include "explore/saturating.h"
#include "run/fewest_digits.h"
#include "run_view/run_view.h"
#include "failure.h"
#include "platform/memory_headroom.h"
#include "tool_options/read_sweep.h"
#include "web/json_text.h"
#include "web/page_messages.h"

namespace {

struct PageSweep {
    SweepInputs sweep;
    // The gathering worker's only.
    std::unique_ptr<GatheredSweep> gathered;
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

// The options as the view's form shows them, sent before the sweep is read,
// so that the form holds even a link it refuses.
std::string FormDescription(const SweepOptions& options)
{
    std::string json = "{\"fields\": {";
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
    return json + "], \"stepsPerPeriod\": " + std::to_string(options.stepsPerPeriod) +
           ", \"transientPeriods\": " + std::to_string(options.transientPeriods) +
           ", \"periods\": " + std::to_string(options.periods) +
           ", \"lyapunov\": " + (options.lyapunov ? "true" : "false") +
           ", \"follow\": " + (options.follow ? "true" : "false") +
           ", \"separator\": " + (options.separator ? Quoted(*options.separator) : "null") + "}";
}

// The most runs a worker is given at once: a row where runs are followed
// (one after another, each from where the one before it ended), else the
// runs a thread of the tool runs ahead.
std::int64_t ChunkMost(const SweepInputs& sweep)
{
    return sweep.follow ? sweep.RowLength() : runsAheadPerThread;
}

// What the view is told of the sweep it runs.
std::string SweepDescription(const PageSweep& page)
{
    std::string json = "{\"runs\": " + std::to_string(page.sweep.RunCount()) + ", \"runsNoun\": " +
                       Quoted(explorer_texts::RunsNoun(page.sweep.RunCount()));
    if (page.gathered)
        json += ", \"width\": " + std::to_string(page.gathered->Picture().Width()) +
                ", \"height\": " + std::to_string(page.gathered->Picture().Height());
    return json + ", \"follow\": " + (page.sweep.follow ? "true" : "false") +
           ", \"chunk\": " + std::to_string(ChunkMost(page.sweep)) + "}";
}

// Whether a worker of the sweep fits in its memory, worked out before any of
// it is taken, as kelvora-sweep does: the runs it is given and their
// records; the gatherer the picture and each run's summary besides (the
// tables leave it as they grow).
bool FitsInMemory(const SweepInputs& sweep, bool gather)
{
    const std::uint64_t records = SweepMemory(sweep, 1, false, 0);
    std::uint64_t held = Plus(SweepMemory(sweep, 1, gather, 0), records);
    if (gather)
        held = Plus(held, Times(static_cast<std::uint64_t>(sweep.RunCount()), GatheredSweep::MemoryPerRun()));
    return held <= MemoryHeadroom(SystemMemoryLimits);
}

// A call of the view's: what it throws is said as "sweep-failure" (a usage
// error as it is, the rest as the failure box says it), never left to the
// worker as an exception it cannot read.
template <typename Call>
void Guarded(Call&& call)
{
    try {
        call();
    } catch (const UsageError& error) {
        Post("sweep-failure", error.message);
    } catch (...) {
        Post("sweep-failure", FailureBoxText(CurrentFailure().Message()));
    }
}

// The tables' text gathered so far, sent a megabyte at a time as it grows
// and the rest at the end (`all`): a table may be far larger than the
// core's memory.
void SendTables(bool all)
{
    constexpr std::size_t partBytes = std::size_t{1} << 20;
    for (const auto& [kind, text] : {std::pair<const char*, std::string*>{"points", &current->gathered->Points()},
                                     {"runs", &current->gathered->Runs()}})
        if (all || text->size() >= partBytes) {
            Post(kind, *text);
            text->clear();
        }
}

}  // namespace

extern "C" {

// Reads the sweep of kelvora-sweep's options (`length` bytes, each option
// ended by a NUL), the fields with `separator` unless the options give one.
// Posts "sweep" with what the view is told of it (JSON), or "sweep-failure"
// with what keeps it from running, "Out of memory." where it cannot fit. The
// gathering worker (`gather`) posts the options for the form first ("form")
// and makes the picture and the tables as well.
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_open(const char* arguments, int length, const char* separator,
                                             int separatorLength, int gather)
{
    current.reset();
    Guarded([&] {
        const SweepOptions options = ParseSweepOptions(Arguments(arguments, length));
        if (gather)
            Post("form", FormDescription(options));
        RefuseWhatIsNotForThePage(options);
        auto page = std::make_unique<PageSweep>();
        // The command line's words, but for what keeps the sweep from
        // running, which the explorer says in its own.
        const SweepWording wording{commandLineWording.field, commandLineWording.bound, RefuseInRussian};
        page->sweep = ReadSweep(options,
                                options.separator.value_or(std::string(separator, static_cast<std::size_t>(separatorLength))),
                                wording);
        if (!FitsInMemory(page->sweep, gather))
            ThrowMemoryFailure(MemoryShortage::elsewhere);
        if (gather)
            page->gathered = std::make_unique<GatheredSweep>(page->sweep);
        Post("sweep", SweepDescription(*page));
        current = std::move(page);
    });
}

// Runs `count` runs from `first` and posts their records ("records").
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_run(double first, double count)
{
    Guarded([&] {
        std::string records;
        const std::uint32_t sweepSum = SweepSum(current->sweep);
        RunRunsOfSweep(current->sweep, static_cast<std::int64_t>(first), static_cast<std::int64_t>(count),
                       [&](SweepResult&& result) { AppendRunRecord(records, result, sweepSum); });
        Post("records", records);
    });
}

// Takes whole records of the runs that come next, in order, into the
// picture and the tables, and sends what the tables have grown to
// ("points", "runs", a megabyte or more at a time); returns how many runs
// they held. Bytes that are no whole records of the sweep take nothing:
// "sweep-failure" says so, and -1, as for anything the taking throws.
EMSCRIPTEN_KEEPALIVE int kelvora_sweep_take(const char* records, int length)
{
    int taken = -1;
    Guarded([&] {
        std::vector<SweepResult> results;
        if (!ReadRunRecords(std::string_view(records, static_cast<std::size_t>(length)), current->sweep,
                            SweepSum(current->sweep), results)) {
            Post("sweep-failure", explorer_texts::damagedRuns);
            return;
        }
        for (const SweepResult& result : results)
            current->gathered->Take(result);
        SendTables(false);
        taken = static_cast<int>(results.size());
    });
    return taken;
}

// The picture of the runs taken so far.
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_picture()
{
    Guarded([] { PostPicture(PagePicture::sweep, current->gathered->Picture().Drawn()); });
}

// The rest of the two tables, as kelvora-sweep writes them ("points",
// "runs"), then "tables".
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_tables()
{
    Guarded([] {
        SendTables(true);
        Post("tables", "");
    });
}

// The run taken whose dot or cell holds the pixel; −1 for none. Posts where
// it is drawn ("place": left, top, width, height) to mark it.
EMSCRIPTEN_KEEPALIVE double kelvora_sweep_run_at(int x, int y)
{
    const std::optional<std::int64_t> run = current->gathered->RunAt(x, y);
    if (!run)
        return -1;
    if (const std::optional<PlotArea> place = current->gathered->Picture().PlaceOf(*run))
        Post("place", "[" + std::to_string(place->left) + ", " + std::to_string(place->top) + ", " +
                          std::to_string(place->Width()) + ", " + std::to_string(place->Height()) + "]");
    return static_cast<double>(*run);
}

// What the pointer is over ("under"): the run's values and class, or
// nothing away from every run.
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_text_at(int x, int y)
{
    Post("under", current->gathered->TextAt(x, y).value_or(""));
}

// The ranges a rectangle of the picture covers, for a closer look
// ("within": [[FROM, TO], …] with a point, or [] where it covers too little).
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_within(int x0, int y0, int x1, int y1)
{
    std::string json = "[";
    if (const auto within = current->gathered->Picture().Within(x0, y0, x1, y1))
        for (std::size_t i = 0; i < within->size(); ++i)
            json += (i ? ", [" : "[") + Quoted(FewestDigits((*within)[i].from)) + ", " +
                    Quoted(FewestDigits((*within)[i].to)) + "]";
    Post("within", json + "]");
}

// The run as the main window would show it: its description ("run"), its
// time plot and its phase portrait with its points,
// of its settled end or (`whole`) of the whole run.
EMSCRIPTEN_KEEPALIVE void kelvora_sweep_show_run(double index, int whole)
{
    try {
        const RunView view =
            ShowRun(current->sweep, static_cast<std::int64_t>(index), whole ? RunPart::whole : RunPart::settled);
        Post("run", view.description);
        PostPicture(PagePicture::runTimePlot, view.timePlot.Drawn());
        PostPicture(PagePicture::runPhasePortrait, view.phasePortrait.Drawn());
    } catch (...) {
        Post("failure", FailureBoxText(CurrentFailure().Message()));
    }
}
}
