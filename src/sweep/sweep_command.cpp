#include "sweep/sweep_command.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>

#include "compute/field_options.h"
#include "explore/locking_map.h"
#include "explore/orbit_diagram.h"
#include "explore/sweep_csv.h"
#include "explore/sweep_journal.h"
#include "failure.h"
#include "numeric/checked.h"
#include "numeric/utf8_text.h"
#include "platform/memory_headroom.h"
#include "platform/qt/output_file.h"
#include "plot/qt/raster_image.h"
#include "run/field_defaults.h"
#include "run/number_text.h"
#include "sweep/progress_bar.h"

void SweepReport::Print() const
{
    for (const std::string& line : lines)
        std::fprintf(stderr, "%s\n", line.c_str());
}

namespace {

double ReadField(const std::string& text, const std::string& separator)
{
    return RoundToDouble(ReadNumber(text, separator));
}

// A --vary's FROM or TO: a field text, whose failure is a usage error of the option.
double ReadEnd(const std::string& text, const std::string& separator, const std::string& option)
{
    try {
        return ReadField(text, separator);
    } catch (...) {
        throw UsageError{"option " + option + ": " + FailureBoxText(CurrentFailure().Message())};
    }
}

std::int32_t ReadCount(const std::string& text, const std::string& option)
{
    std::int64_t count = 0;
    bool digits = !text.empty() && text.size() <= 10;
    for (char c : text) {
        digits = digits && c >= '0' && c <= '9';
        count = count * 10 + (c - '0');
    }
    if (!digits || count < 1 || count > INT32_MAX)
        throw UsageError{"option " + option + ": N needs a whole number from 1 to 2147483647, not '" + text + "'"};
    return static_cast<std::int32_t>(count);
}

Variation VariationOf(const VaryOption& vary, const std::string& separator)
{
    const std::optional<Field> field = VariedField(vary.name);
    if (!field)
        throw UsageError{"option --vary: '" + vary.name + "' is not one of x0 y0 a1 a2 a3"};
    const std::string option = "--vary " + vary.name;
    Variation variation{*field, ReadEnd(vary.from, separator, option), ReadEnd(vary.to, separator, option),
                        ReadCount(vary.count, option)};
    if (variation.from > variation.to)
        throw UsageError{"option " + option + ": FROM is greater than TO"};
    return variation;
}

const char* OptionOf(Field field)
{
    for (const FieldOption& option : fieldOptions)
        if (option.field == field)
            return option.option;
    return "";
}

// What the sweep holds at once beyond its files' buffers: the picture and
// what it is drawn from, and the runs in flight (a few per thread).
std::uint64_t SweepMemory(const SweepOptions& options, const SweepInputs& sweep, int threads)
{
    const auto points = static_cast<std::uint64_t>(sweep.base.periods);
    std::uint64_t bytes = static_cast<std::uint64_t>(threads) * 9 * points * sizeof(StrobePoint);
    if (!options.pngFile)
        return bytes;
    const auto runs = static_cast<std::uint64_t>(sweep.RunCount());
    if (sweep.varied.size() == 1)
        return bytes + runs * points * sizeof(double) + std::uint64_t{orbitDiagramWidth} * orbitDiagramHeight * 4;
    const LockingMap map(sweep.varied[0], sweep.varied[1], sweep.base.lyapunov);
    return bytes + runs * sizeof(Color) + static_cast<std::uint64_t>(map.Width()) * map.Height() * 4;
}

// A CSV file filled as the runs arrive, written a block at a time.
class Table {
public:
    Table(const std::optional<std::string>& path, const char* header)
    {
        if (path) {
            file_ = std::make_unique<OutputFile>(*path);
            text_ = header;
        }
    }
    bool Wanted() const { return file_ != nullptr; }
    std::string& Text() { return text_; }
    void Flush(bool always)
    {
        if (file_ && (always || text_.size() >= (1u << 16))) {
            file_->Write(text_);
            text_.clear();
        }
    }
    std::string Commit()
    {
        Flush(true);
        return file_->Commit();
    }

private:
    std::unique_ptr<OutputFile> file_;
    std::string text_;
};

}  // namespace

SweepInputs SweepOf(const SweepOptions& options, const std::string& separator)
{
    SweepInputs sweep;
    for (const VaryOption& vary : options.vary) {
        const Variation variation = VariationOf(vary, separator);
        for (const Variation& before : sweep.varied)
            if (before.field == variation.field)
                throw UsageError{"option --vary " + vary.name + " is given twice"};
        if (options.fields.count(variation.field) > 0)
            throw UsageError{std::string("options ") + OptionOf(variation.field) + " and --vary " + vary.name +
                             " both give " + vary.name};
        sweep.varied.push_back(variation);
    }
    sweep.base.stepsPerPeriod = options.stepsPerPeriod;
    sweep.base.transientPeriods = options.transientPeriods;
    sweep.base.periods = options.periods;
    sweep.base.lyapunov = options.lyapunov;
    if (!StroboscopicPointCount(sweep.base))
        throw UsageError{"options --transient-periods, --periods and --steps-per-period: a run of "
                         "(transient + periods) * M steps needs at most 2147483646"};
    if (const auto clash = SameFileTwice({{"--points", options.pointsFile},
                                          {"--runs", options.runsFile},
                                          {"--png", options.pngFile}}))
        throw UsageError{*clash};

    const auto text = [&](Field field) {
        const auto given = options.fields.find(field);
        return given != options.fields.end() ? given->second : DefaultFieldText(field, separator);
    };
    sweep.base.x0 = ReadField(text(Field::ex0), separator);
    sweep.base.y0 = ReadField(text(Field::ey0), separator);
    sweep.base.A1 = ReadField(text(Field::ea1), separator);
    sweep.base.A2 = ReadField(text(Field::ea2), separator);
    sweep.base.A3 = ReadField(text(Field::ea3), separator);
    return sweep;
}

std::optional<std::string> JournalPath(const SweepOptions& options)
{
    for (const std::optional<std::string>* output : {&options.runsFile, &options.pointsFile, &options.pngFile})
        if (*output)
            return **output + ".journal";
    return std::nullopt;
}

SweepReport RunSweepCommand(const SweepOptions& options, const SweepInputs& sweep, int threads,
                            const std::atomic<bool>& stop)
{
    SweepReport report;
    const auto fail = [&](const std::string& line, int code) {
        report.lines.push_back(EscapeControlCharacters(line));
        report.exitCode = code;
        return report;
    };
    const std::uint64_t journalBytes = static_cast<std::uint64_t>(sweep.RunCount()) * sizeof(std::int64_t);
    if (SweepMemory(options, sweep, threads) + journalBytes > MemoryHeadroom(SystemMemoryLimits))
        return fail(FailureBoxText(MemoryFailure(MemoryShortage::elsewhere).Message()), exitComputeFailed);
    std::optional<SweepJournal> journal;
    try {
        if (const auto path = JournalPath(options))
            journal.emplace(*path, sweep, options.resume);
    } catch (const JournalError& error) {
        return fail("kelvora-sweep: " + error.message, options.resume ? exitUsageError : exitOutputFailed);
    }

    Table points(options.pointsFile, pointsHeader);
    Table runs(options.runsFile, runsHeader);
    std::optional<OrbitDiagram> diagram;
    std::optional<LockingMap> map;
    if (options.pngFile && sweep.varied.size() == 1)
        diagram.emplace(sweep.varied[0]);
    else if (options.pngFile)
        map.emplace(sweep.varied[0], sweep.varied[1], sweep.base.lyapunov);

    std::int64_t done = 0;
    try {
        ProgressBar progress(stderr, sweep.RunCount());
        FinishedRuns finished{[&](std::int64_t i) { return journal->Holds(i); },
                              [&](std::int64_t i) { return journal->Replay(i); }};
        RunSweepInOrder(
            sweep, {0, sweep.RunCount()}, threads,
            [&](SweepResult&& result) {
                if (journal && !journal->Holds(result.point.index))
                    journal->Add(result);
                if (points.Wanted())
                    AppendPointRows(points.Text(), result);
                if (runs.Wanted())
                    AppendRunRow(runs.Text(), result);
                points.Flush(false);
                runs.Flush(false);
                if (diagram)
                    diagram->Add(result);
                if (map)
                    map->Add(result);
                progress.Update(++done);
            },
            &stop, journal ? &finished : nullptr);
        if (journal)
            journal->Sync();
    } catch (const JournalError& error) {
        return fail("kelvora-sweep: " + error.message, exitOutputFailed);
    }
    if (done < sweep.RunCount()) {
        report.stopped = true;
        return fail("kelvora-sweep: stopped after " + std::to_string(done) + " of " +
                        std::to_string(sweep.RunCount()) + " runs" +
                        (journal ? "; the same command with --resume goes on from '" + journal->Path() + "'" : ""),
                    exitComputeFailed);
    }

    const auto written = [&](const std::string& path, std::string reason) {
        if (reason.empty())
            return;
        report.lines.push_back(EscapeControlCharacters("kelvora-sweep: cannot write '" + path + "': " + reason));
        report.exitCode = exitOutputFailed;
    };
    if (points.Wanted())
        written(*options.pointsFile, points.Commit());
    if (runs.Wanted())
        written(*options.runsFile, runs.Commit());
    if (options.pngFile) {
        RasterSurface surface(diagram ? orbitDiagramWidth : map->Width(),
                              diagram ? orbitDiagramHeight : map->Height());
        if (diagram)
            diagram->Draw(surface);
        else
            map->Draw(surface);
        written(*options.pngFile, WritePng(surface, *options.pngFile));
    }
    // The journal stays while an output is missing: --resume writes them
    // again without running anything.
    if (journal && report.exitCode == exitSuccess)
        journal->Remove();
    return report;
}
