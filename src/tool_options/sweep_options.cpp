/*
 * Parses kelvora-sweep's arguments into SweepOptions and builds its help text. ParseSweepOptions
 * answers a request for help or the version first, then checks the config file's path, takes the
 * --vary groups out of a copy of the arguments, and lets CLI11 read the rest into the strings of a
 * Raw. Those strings are checked afterwards, each option alone and then against the others, and a
 * refusal is thrown as a UsageError. Field and --vary values stay text here; ReadSweep makes
 * numbers of them.
 */
#include "tool_options/sweep_options.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "compute/cli_arguments.h"
#include "compute/field_options.h"
#include "compute/help_text.h"
#include "run/field_defaults.h"
#include "run/number_text.h"
#include "run/separator_rule.h"

namespace {

// The fields a sweep takes: the step and the point count come from the
// periods instead.
bool SweepsField(Field field)
{
    // MakeApp registers only the fields that pass here, so the option of either excluded one is
    // unknown to the parser and is refused like any other stray argument.
    return field != Field::eh && field != Field::ek;
}

// The raw values as CLI11 reads them, checked afterwards so that every
// message says what the option needs.
struct Raw {
    // MakeApp adds an entry for each field a sweep takes, given or not, so an entry here does not
    // show that the option was typed; the parser's count does.
    std::map<Field, std::string> fields;
    // Filled from a config file only. How the values are grouped does not matter, since
    // ParseSweepOptions joins the groups and cuts them into fours again.
    std::vector<std::vector<std::string>> vary;
    // The counts are kept as text, so a default passes through the same ReadCountOption as a typed
    // value and must itself lie in the option's range.
    std::string stepsPerPeriod = "256";
    std::string transientPeriods = "100";
    std::string periods = "100";
    std::string separator;
    std::string pointsFile;
    std::string runsFile;
    std::string pngFile;
    std::vector<std::string> branchFiles;
    std::string colour = "ratio";
    std::string picture;
    std::string plot = "x";
    bool lyapunov = false;
    bool follow = false;
    std::string threads;
    bool resume = false;
    bool restart = false;
};

// CLI11 reads the options; the help text stays the tool's own, so the
// parser gets no descriptions.
std::unique_ptr<CLI::App> MakeApp(Raw& raw)
{
    // The parser keeps references to the members of raw, so raw has to outlive the app and must
    // not be moved while the app is in use.
    auto app = std::make_unique<CLI::App>("", "kelvora-sweep");
    // Called without a name, this removes CLI11's own help flag; help is answered by
    // AskedForHelpOrVersion before the parser runs.
    app->set_help_flag();
    // Unknown arguments are collected instead of thrown, so that ParseSweepOptions can name the
    // first one in its own words.
    app->allow_extras();
    app->set_config("--config");
    // An unknown key in the config file is an error, unlike an unknown argument: it arrives as a
    // ConfigError, which ConfigExtra rewords.
    app->allow_config_extras(CLI::config_extras_mode::error);
    // Each option is bound to its own map entry. Adding further entries to a std::map does not
    // move the earlier ones, so the references stay valid as the loop goes on.
    for (const FieldOption& option : fieldOptions)
        if (SweepsField(option.field))
            app->add_option(option.option, raw.fields[option.field]);
    // The command line's --vary are taken out before (VaryOnTheCommandLine);
    // a config file's reach CLI11 as one run of values.
    app->add_option("--vary", raw.vary)->type_size(4)->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app->add_option("--steps-per-period", raw.stepsPerPeriod);
    app->add_option("--transient-periods", raw.transientPeriods);
    app->add_option("--periods", raw.periods);
    app->add_option("--separator", raw.separator);
    app->add_option("--points", raw.pointsFile);
    app->add_option("--runs", raw.runsFile);
    app->add_option("--png", raw.pngFile);
    // The files of every occurrence are kept, in the order given, rather than the last one
    // replacing those before it.
    app->add_option("--with-branches", raw.branchFiles)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app->add_option("--colour", raw.colour);
    app->add_option("--picture", raw.picture);
    app->add_option("--plot", raw.plot);
    app->add_flag("--lyapunov", raw.lyapunov);
    app->add_flag("--follow", raw.follow);
    app->add_flag("--resume", raw.resume);
    // CLI11 looks the excluded option up by name at once, so --resume has to be added before this
    // line. Giving both is a parse error and ends as a UsageError.
    app->add_flag("--restart", raw.restart)->excludes("--resume");
    app->add_option("--threads", raw.threads);
    return app;
}

// Takes each "--vary NAME FROM TO N" (or "--vary=NAME FROM TO N") out of the
// command line, so that a word after the four is an unexpected argument, not
// part of another --vary. A value may begin with "-" (a negative FROM), but
// none with "--": that is the next option.
std::vector<VaryOption> VaryOnTheCommandLine(std::vector<std::string>& arguments)
{
    std::vector<VaryOption> vary;
    // Everything that belongs to no --vary is kept here in its order, for CLI11 to read.
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool joined = argument.rfind("--vary=", 0) == 0;
        if (argument != "--vary" && !joined) {
            rest.push_back(argument);
            continue;
        }
        std::vector<std::string> values;
        // The seven characters of "--vary=" are cut off and what follows is the NAME, so three
        // more words are needed. Nothing after the sign gives an empty NAME, which is refused
        // below.
        if (joined)
            values.push_back(argument.substr(7));
        // Moving i along here makes the outer loop skip the words taken. From "--vary a1 -1 1 5
        // more" the four values are a1, -1, 1 and 5, and "more" goes to rest; from "--vary a1 0
        // --follow" only two are found, which is refused.
        while (values.size() < 4 && i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0)
            values.push_back(arguments[++i]);
        if (values.size() < 4)
            throw UsageError{"option --vary needs NAME FROM TO N"};
        if (std::find(values.begin(), values.end(), std::string()) != values.end())
            throw UsageError{"option --vary needs NAME FROM TO N, none of them empty"};
        vary.push_back({values[0], values[1], values[2], values[3]});
    }
    // The caller's list is replaced only after the loop, which holds a reference into it and reads
    // ahead of i. When a group is refused, the list is left as it was.
    arguments = std::move(rest);
    return vary;
}

// The file --config names, read only when it is a regular file.
std::optional<std::string> ConfigFile(const std::vector<std::string>& arguments)
{
    // Where --config is given more than once, the last path is the one checked and returned. A
    // --config that ends the line without a value changes nothing here and is left to the parser.
    std::optional<std::string> path;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--config" && i + 1 < arguments.size())
            path = arguments[i + 1];
        else if (arguments[i].rfind("--config=", 0) == 0)
            path = arguments[i].substr(9);
    }
    // No config file is no error: an empty optional goes back and no file is looked at.
    if (!path)
        return path;
    if (path->empty())
        throw UsageError{"option --config needs a FILE"};
    // This has to come before the parse, in which CLI11 opens the file: opening a FIFO there could
    // wait for ever.
    if (const std::optional<std::string> refused = NotARegularFile(*path))
        throw UsageError{"option --config: " + *refused};
    return path;
}

// CLI11's word for a key of the config file that is no option: "INI was not
// able to parse KEY", a section's start being "SECTION.++".
std::string ConfigExtra(const CLI::ConfigError& error)
{
    // This hangs on the exact wording of CLI11's message. A text that begins otherwise is passed
    // on unchanged, so a change of wording loses the better message but not the error.
    constexpr std::string_view prefix = "INI was not able to parse ";
    const std::string text = error.what();
    if (text.rfind(prefix, 0) != 0)
        return text;
    const std::string key = text.substr(prefix.size());
    constexpr std::string_view section = ".++";
    // For a key "orbit.++" the last three characters match, and the message names the section
    // [orbit]. The size must exceed the suffix's, so a bare ".++" is reported as a key rather than
    // as a section without a name.
    if (key.size() > section.size() && key.compare(key.size() - section.size(), section.size(), section) == 0)
        return "option --config: the file has a section [" + key.substr(0, key.size() - section.size()) +
               "]; options are given outside any section";
    return "option --config: the file's key '" + ClippedInput(key) + "' is not an option of kelvora-sweep";
}

}  // namespace

// The order of the steps decides which message the user sees when several things are wrong. Checks
// on single options come before those on combinations, and the later ones rely on the number of
// --vary being one or two by then.
SweepOptions ParseSweepOptions(const std::vector<std::string>& arguments)
{
    Raw raw;
    const std::unique_ptr<CLI::App> app = MakeApp(raw);
    SweepOptions options;
    // Answered whatever else is wrong or missing.
    if (const Asked asked = AskedForHelpOrVersion(arguments); asked != Asked::nothing) {
        // Returned before anything is checked, so the other members keep their initial values and
        // a caller must look at help and version first.
        options.help = asked == Asked::help;
        options.version = asked == Asked::version;
        return options;
    }
    options.configFile = ConfigFile(arguments);
    // VaryOnTheCommandLine removes what it takes, and the arguments are const, so it works on a
    // copy.
    std::vector<std::string> rest = arguments;
    options.vary = VaryOnTheCommandLine(rest);
    try {
        // ConfigError and ConversionError both derive from ParseError, so their handlers have to
        // stand before the general one, which would otherwise take them and lose the special
        // messages.
        ParseArguments(*app, rest);
    } catch (const CLI::ConfigError& error) {
        throw UsageError{ConfigExtra(error)};
    } catch (const CLI::ConversionError& error) {
        // CLI11 cannot take an empty text among a config file's vary values.
        if (std::string_view(error.what()).find("--vary") != std::string_view::npos)
            throw UsageError{"option --vary needs NAME FROM TO N, none of them empty"};
        // CLI11's text can quote what was typed, so it is clipped like any other quoted input.
        throw UsageError{ClippedInput(error.what())};
    } catch (const CLI::ParseError& error) {
        throw UsageError{ClippedInput(error.what())};
    }
    // These are the words the parser could not place, among them a fifth word after a --vary. Only
    // the first is named.
    if (const std::vector<std::string> unexpected = app->remaining(); !unexpected.empty())
        throw UsageError{"unexpected argument " + ClippedInput(unexpected.front())};
    // Only options that were given are copied. ReadSweep depends on that: it takes an entry in
    // options.fields as typed, refuses it when the same input is varied, and fills in the default
    // for a missing one.
    for (const FieldOption& option : fieldOptions)
        if (SweepsField(option.field) && app->get_option(option.option)->count() > 0)
            options.fields[option.field] = raw.fields[option.field];
    // The command line's --vary hold over a config file's, as any option's
    // do; each four of the file's values are one --vary.
    if (options.vary.empty()) {
        // The groups are joined into one run of values first, so it does not matter how CLI11
        // split them.
        std::vector<std::string> vary;
        for (const std::vector<std::string>& group : raw.vary)
            vary.insert(vary.end(), group.begin(), group.end());
        // Eight values make two variations, while six are refused since two would be left over. No
        // values at all pass here and are caught by the next check.
        if (vary.size() % 4 != 0)
            throw UsageError{"option --vary needs NAME FROM TO N"};
        for (std::size_t i = 0; i < vary.size(); i += 4)
            options.vary.push_back({vary[i], vary[i + 1], vary[i + 2], vary[i + 3]});
    }
    // Checked once the command line and the config file have been merged, so a --vary from either
    // satisfies it.
    if (options.vary.empty())
        throw UsageError{"option --vary NAME FROM TO N is required"};
    // From here on there are one or two variations; the checks of the picture below count on that.
    if (options.vary.size() > 2)
        throw UsageError{"option --vary is given once (an orbit diagram) or twice (a map)"};
    // The recorded periods and the steps per period must be at least 1; the transient may be 0,
    // which lets no period pass before recording.
    options.stepsPerPeriod = ReadCountOption(raw.stepsPerPeriod, 1, "--steps-per-period");
    options.transientPeriods = ReadCountOption(raw.transientPeriods, 0, "--transient-periods");
    options.periods = ReadCountOption(raw.periods, 1, "--periods");
    // The test is whether the option was given, not whether its text is empty, so an empty
    // separator is put to IsUsableSeparator too. Left out, options.separator stays as SweepOptions
    // sets it up.
    if (app->get_option("--separator")->count() > 0) {
        if (!IsUsableSeparator(raw.separator))
            throw UsageError{"option --separator needs " + std::string(separatorRequirement)};
        options.separator = raw.separator;
    }
    // Tells an option left out, which gives no file, from one given with an empty name, which is
    // refused. The raw string alone is empty in both cases.
    const auto file = [&](const char* name, const std::string& value) {
        if (app->get_option(name)->count() == 0)
            return std::optional<std::string>();
        if (value.empty())
            throw UsageError{std::string("option ") + name + " needs a FILE"};
        return std::optional<std::string>(value);
    };
    options.pointsFile = file("--points", raw.pointsFile);
    options.runsFile = file("--runs", raw.runsFile);
    options.pngFile = file("--png", raw.pngFile);
    options.lyapunov = raw.lyapunov;
    options.follow = raw.follow;
    // The text "ratio", typed or by default, changes nothing and leaves the colouring SweepOptions
    // starts with; any text but these two is refused.
    if (raw.colour == "period")
        options.colouring = MapColouring::period;
    else if (raw.colour != "ratio")
        throw UsageError{"option --colour needs ratio or period, not '" + ClippedInput(raw.colour) + "'"};
    // Without --picture the choice is left open, and PictureOf settles it below from the number of
    // inputs.
    if (app->get_option("--picture")->count() > 0) {
        if (raw.picture == "orbit")
            options.picture = PictureKind::orbitDiagram;
        else if (raw.picture == "staircase")
            options.picture = PictureKind::staircase;
        else if (raw.picture == "map")
            options.picture = PictureKind::lockingMap;
        else
            throw UsageError{"option --picture needs orbit, staircase or map, not '" + ClippedInput(raw.picture) + "'"};
        // A map and two inputs must go together, so the two tests have to agree. For --picture
        // orbit with two --vary they are false and true, for --picture map with one they are true
        // and false; both are refused, each with its own message.
        if ((options.picture == PictureKind::lockingMap) != (options.vary.size() == 2))
            throw UsageError{options.vary.size() == 2 ? "option --picture: a sweep of two inputs is drawn as a map"
                                                      : "option --picture map needs a sweep of two inputs"};
    }
    // As with the colour, "x" is the value already in place, so only the other two are assigned.
    if (raw.plot == "y")
        options.plotted = Coordinate::y;
    else if (raw.plot == "winding")
        options.plotted = Coordinate::winding;
    else if (raw.plot != "x")
        throw UsageError{"option --plot needs x, y or winding, not '" + ClippedInput(raw.plot) + "'"};
    // The rules below are judged by the picture that will be drawn, also when it was not named:
    // with one input and no --picture that is the orbit diagram, with two the map.
    const PictureKind picture = PictureOf(options.picture, options.vary.size());
    const bool orbitDiagram = picture == PictureKind::orbitDiagram;
    const bool staircase = picture == PictureKind::staircase;
    if (options.plotted == Coordinate::winding && !staircase)
        throw UsageError{"option --plot winding is for the staircase: give --picture staircase"};
    // Here it matters that --plot was typed: "--plot x" with two --vary is refused, while the same
    // sweep without --plot passes although the coordinate is x in both. Winding is left out
    // because the check before has already dealt with it.
    if (app->get_option("--plot")->count() > 0 && options.plotted != Coordinate::winding && !orbitDiagram)
        throw UsageError{"option --plot is for the orbit diagram: no other picture draws x or y"};
    options.branchFiles = raw.branchFiles;
    // All these rules concern the curves drawn over the picture, so none of them applies when no
    // branch file is given.
    if (!options.branchFiles.empty()) {
        // A single empty name among several is enough to refuse the option.
        if (std::find(options.branchFiles.begin(), options.branchFiles.end(), std::string()) != options.branchFiles.end())
            throw UsageError{"option --with-branches needs a FILE"};
        if (!options.pngFile)
            throw UsageError{"option --with-branches draws over the picture: give --png"};
        // With one input, a picture that is not the orbit diagram is the staircase; the map, which
        // has two inputs, passes.
        if (!orbitDiagram && options.vary.size() == 1)
            throw UsageError{"option --with-branches draws over the orbit diagram or the map, not the staircase"};
        if (options.plotted == Coordinate::y)
            throw UsageError{"option --with-branches draws the orbits' x: not over --plot y"};
        // Every varied input has to be a parameter, so a map of a1 against x0 is refused for its
        // second. A name that is no input at all gives no field and is refused here too, before
        // ReadSweep would see it.
        for (const VaryOption& vary : options.vary)
            if (const std::optional<Field> field = VariedField(vary.name); !field || !IsParameter(*field))
                throw UsageError{"option --with-branches draws over a sweep of a1, a2 or a3, not of " + vary.name};
    }
    // At most one of the two is true, since the parser refuses them together.
    options.resume = raw.resume;
    options.restart = raw.restart;

    // Raw holds no default for the threads, and an empty text would fail as a count, so the option
    // is read only when given; otherwise options.threads stays unset by this function.
    if (app->get_option("--threads")->count() > 0)
        options.threads = ReadCountOption(raw.threads, 1, "--threads");
    return options;
}

// The separator is passed on to the rows of the fields, so the help follows the decimal separator
// the caller uses.
std::string SweepUsage(const std::string& separator)
{
    // The defaults named in this text (256, 100, 100, ratio, x) repeat those in Raw, and the five
    // fields listed repeat what SweepsField lets through, so a change there has to be made here as
    // well. The literal "\xC3\x97" is the UTF-8 multiplication sign; it is closed before the "2"
    // because a hexadecimal escape takes in every hexadecimal digit that follows, and would
    // swallow the 2.
    return "Usage: kelvora-sweep --vary NAME FROM TO N [--vary NAME FROM TO N] [OPTION]...\n" +
           HelpParagraph("Runs stroboscopic runs of the forced Van der Pol oscillator over one input (an "
                         "orbit diagram) or two (a locking map) and writes their points, their classes and "
                         "the picture.") +
           HelpSection("Fields, as typed into the window (one left out takes its default text):",
                       FieldRows({Field::ex0, Field::ey0, Field::ea1, Field::ea2, Field::ea3}, separator)) +
           HelpSection("The sweep:",
                       {{"--vary NAME FROM TO N",
                         "vary the input NAME (x0, y0, a1, a2 or a3) over N values from FROM to TO (down "
                         "where FROM is the greater), field texts; once for an orbit diagram, twice for a map "
                         "(the first across)"},
                        {"--follow", "start each run where the run before it along the first --vary ended "
                                     "(after a failed run, from x0, y0): a branch followed up or down, and "
                                     "where it jumps"},
                        {"--steps-per-period M", "steps a forcing period (default 256)"},
                        {"--transient-periods P", "periods let pass first (default 100)"},
                        {"--periods P", "periods recorded (default 100)"},
                        {"--lyapunov", "work out each run's two Lyapunov exponents, per unit of time: "
                                       "lyapunov (the first column's growth, the column scaled back by its "
                                       "largest component each period) and lyapunov2, sorted so that "
                                       "lambda1 >= lambda2"},
                        {"--threads N", "threads to run on (default: every processor the process may use)"}}) +
           HelpSection("Outputs, one at least (a FILE of - is standard output, for one of them):",
                       {{"--points FILE", "every recorded point as CSV v1,v2,j,x,y"},
                        {"--runs FILE", "every run as CSV v1,v2,h,class,period,lyapunov,failure, "
                                        "rotation,turns,lyapunov2,resolved,winding,factor: period is q, "
                                        "the least number of forcing periods after which a locked run "
                                        "repeats, turns p, the turns (x, y) makes around the origin in "
                                        "them, not reduced (2 in 8 periods is the 1:4 orbit with its "
                                        "period doubled, 1:4 \xC3\x97" "2), rotation the turns a forcing "
                                        "period, the second exponent, whether the step "
                                        "resolves the exponents (1 or 0: lambda1 + lambda2 within 1e-3 of "
                                        "the mean divergence A1*(1 - x^2), relatively, or of 1 where it is "
                                        "smaller; more --steps-per-period resolves them), a not periodic "
                                        "run's winding number (turns of its points about their centroid a "
                                        "period, counter-clockwise, each step the shorter way round) and "
                                        "a converging run's factor"},
                        {"--png FILE", "the picture as PNG"},
                        {"--with-branches FILE", "draw a table of kelvora-continue's over the picture (again for "
                                                 "more): over the orbit diagram a branch (its --branch file) in "
                                                 "red, stable solid, unstable dashed, or its bifurcations "
                                                 "(--bifurcations) marked; over the map a fold's or a doubling's "
                                                 "curve (--curve) in black"}}) +
           HelpSection("Other options:",
                       {{"--picture WHAT", "for one input the orbit diagram (orbit, the default) or the "
                                           "devil's staircase of the rotation numbers (staircase); for two "
                                           "the map (map)"},
                        {"--plot WHAT", "the orbit diagram draws x once a forcing period (x, the "
                                        "default) or y (y); the staircase (--picture staircase) draws "
                                        "the winding numbers of the not periodic runs instead of the "
                                        "rotation numbers (winding), a torus's own rotation"},
                        {"--colour WHAT", "a map's locked runs coloured by their orbit, the ratio p:q "
                                          "reduced and a shade for its period doubled or doubled twice, "
                                          "the same colours in every map (ratio, the default), or by their "
                                          "period (period)"},
                        {"--resume", "go on with a sweep that was stopped, from the journal beside its first "
                                     "output file"},
                        {"--restart", "start a sweep that was stopped over: its journal is replaced, its runs "
                                      "are lost"},
                        {"--separator C", "decimal separator of the field texts (default: the regional setting)"},
                        {"--config FILE", "read options from a TOML or INI file, lines such as "
                                          "\"periods = 200\" and \"vary = a3 1 2 20\""},
                        {"-h, --help", "show this text and exit"},
                        {"--version", "show the version and exit"}}) +
           HelpParagraph("Counts (M, P, N, --threads) are decimal digits only: no sign, space or 0x. Value i "
                         "of N is FROM + i*(TO - FROM)/(N - 1) in extended precision, rounded to double; each "
                         "run's step is 2*pi/(A3*M), rounded to double once, and point j is the state after "
                         "step (transient + j)*M: the window's own points. Numbers in the CSV files have 17 "
                         "significant digits and a point; the files' bytes do not depend on the threads. "
                         "Files are written beside their targets and renamed over them when complete.") +
           HelpParagraph("A run is periodic (locked) when every recorded point repeats the one its period "
                         "before it; converging, with that period, when the gaps between its points a "
                         "period apart shrink by a steady factor (the factor a period of the orbit; it "
                         "needs more --transient-periods to settle); not periodic, or failed. With "
                         "--lyapunov a map grades a not periodic run by lambda1: chaotic only where lambda1 "
                         "is beyond what the run's finite time allows, the spread of the first column's log "
                         "growth about its straight course over the P recorded periods, per unit of time "
                         "(of order 1/(P*T); a torus's lambda1 lies within it); quasi-periodic (pale "
                         "yellow) where |lambda1| is within that spread or 0.005. Standard error says how "
                         "many runs the step does not resolve and how many did not settle.") +
           HelpParagraph("While it runs, the sweep keeps the runs it has finished in a journal beside its "
                         "first output file (FILE.journal). Stopped (Ctrl+C, SIGTERM, a machine that went "
                         "down), the same command with --resume runs only the rest and writes the same files "
                         "as a sweep that was never stopped; the journal is deleted once every output is "
                         "written. Without --resume the sweep refuses to start where a stopped sweep's "
                         "journal lies (--restart replaces it).") +
           ExitStatusSection({{"0", "success (runs that fail are results)"},
                              {"1", "the inputs cannot be read, the sweep does not fit in memory, or it was "
                                    "stopped: the message is the last line of standard error"},
                              {"2", "a usage error"},
                              {"3", "an output could not be written"}});
}
