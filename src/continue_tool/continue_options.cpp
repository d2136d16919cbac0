/*
 * Reads the command line of kelvora-continue into its options and builds the help text. Parsing
 * goes in a fixed order: a request for help or version, the command word, the options that command
 * registers, the checks common to all commands, and last those of branch or curve. CLI11 gathers
 * the values as text, and the checks after it turn them into counts, names and files with messages
 * worded here. Field values and range ends stay text, since reading them takes the decimal
 * separator, which the caller settles later.
 */
#include "continue_tool/continue_options.h"

#include <memory>

#include "compute/cli_arguments.h"
#include "compute/field_options.h"
#include "compute/help_text.h"
#include "explore/stroboscopic_run.h"
#include "explore/sweep_inputs.h"
#include "run/separator_rule.h"
#include "tool_options/option_kit.h"

namespace {

// The fields a continuation takes: the step comes from the period, the
// points from the periods.
bool ContinuesField(Field field)
{
    // Both loops over fieldOptions in the parser must use this same test: the second looks options
    // up by name, and CLI11 throws for a name that was never registered.
    return field != Field::eh && field != Field::ek;
}

// Whether `name` names an input an orbit is followed along: a1, a2 or a3.
bool NamesParameter(const std::string& name)
{
    // Two conditions, as a name may be that of a field and still not that of a parameter; an
    // unknown name gives no field at all.
    const std::optional<Field> field = VariedField(name);
    return field && IsParameter(*field);
}

// The values as CLI11 reads them, checked afterwards so that every message
// says what the option needs.
struct Raw {
    // CLI11 keeps references to these values while further fields are added. A std::map leaves its
    // elements where they are on insertion, which a vector would not.
    std::map<Field, std::string> fields;
    // The defaults are text, so they go through the same reading and checks as a typed count.
    std::string stepsPerPeriod = "256";
    std::string transientPeriods = "100";
    std::string separator;
    // The text alone does not tell an option left out from one given an empty value, so the parser
    // asks CLI11 how often the option occurred.
    std::string period;
    std::string starts;
    std::vector<std::string> along;
    std::string branchFile;
    std::string bifurcationsFile;
    std::string pngFile;
    std::string doublings;
    bool switchAtPitchfork = false;
    std::string kind;
    std::vector<std::string> second;
    std::string curveFile;
};

}  // namespace

ContinueOptions ParseContinueOptions(const std::vector<std::string>& arguments)
{
    ContinueOptions options;
    // Answered whatever else is wrong or missing.
    if (const Asked asked = AskedForHelpOrVersion(arguments); asked != Asked::nothing) {
        // The other options keep their initial values here, the command included, so a caller has
        // to look at help and version before anything else.
        options.help = asked == Asked::help;
        options.version = asked == Asked::version;
        return options;
    }
    // rfind with position 0 matches only at the very start, so this tests for a leading dash. The
    // command has to come before the options: "--period 3 orbit" is refused here, "orbit --period
    // 3" goes on.
    if (arguments.empty() || arguments.front().rfind("-", 0) == 0)
        throw UsageError{"a command is needed first: orbit, branch or curve"};
    options.command = arguments.front();
    if (options.command != "orbit" && options.command != "branch" && options.command != "curve")
        throw UsageError{"'" + ClippedInput(options.command) + "' is no command: the commands are orbit, branch and curve"};
    const bool branch = options.command == "branch";
    const bool curve = options.command == "curve";

    Raw raw;
    CLI::App app("", "kelvora-continue");
    // Called without a name this removes CLI11's built-in help option; help has been answered
    // above with the tool's own text.
    app.set_help_flag();
    // Arguments CLI11 does not know are collected and not thrown, so that the message about them
    // can be worded below.
    app.allow_extras();
    for (const FieldOption& option : fieldOptions)
        if (ContinuesField(option.field))
            app.add_option(option.option, raw.fields[option.field]);
    app.add_option("--steps-per-period", raw.stepsPerPeriod);
    app.add_option("--transient-periods", raw.transientPeriods);
    app.add_option("--separator", raw.separator);
    app.add_option("--period", raw.period);
    // Each command registers only its own options, so one that belongs to another command is left
    // over as unexpected: "orbit --along a1 3" is refused at --along.
    if (branch || curve)
        app.add_option("--along", raw.along)->expected(2);
    if (branch) {
        app.add_option("--branch", raw.branchFile);
        app.add_option("--bifurcations", raw.bifurcationsFile);
        app.add_option("--png", raw.pngFile);
        app.add_option("--doublings", raw.doublings);
        app.add_flag("--switch", raw.switchAtPitchfork);
    } else if (curve) {
        app.add_option("--kind", raw.kind);
        app.add_option("--second", raw.second)->expected(3);
        app.add_option("--curve", raw.curveFile);
    } else {
        app.add_option("--starts", raw.starts);
    }
    try {
        // The command word is left out, as CLI11 would otherwise count it among the unexpected
        // arguments.
        ParseArguments(app, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    } catch (const CLI::ParseError& error) {
        // Errors CLI11 finds itself, such as an option with too few values, keep its wording but
        // become usage errors like the rest.
        throw UsageError{error.what()};
    }
    // Only the first leftover is named; what follows it is often just the values of the same
    // unknown option.
    if (const std::vector<std::string> unexpected = app.remaining(); !unexpected.empty())
        throw UsageError{"unexpected argument " + ClippedInput(unexpected.front())};
    // Only fields that were given are copied, so a field absent from the map is one to take its
    // default text.
    for (const FieldOption& option : fieldOptions)
        if (ContinuesField(option.field) && app.get_option(option.option)->count() > 0)
            options.fields[option.field] = raw.fields[option.field];
    options.stepsPerPeriod = ReadCountOption(raw.stepsPerPeriod, 1, "--steps-per-period");
    // The bound is 0 where the other counts have 1: a run may have no transient periods, and its
    // state for Newton's method is then x0, y0 itself.
    options.transientPeriods = ReadCountOption(raw.transientPeriods, 0, "--transient-periods");
    // This run is described only to test its size and is then dropped. Two counts that are each
    // readable can still ask for too many steps together, and that is said now, before any
    // computing.
    StroboscopicInputs run;
    run.stepsPerPeriod = options.stepsPerPeriod;
    run.transientPeriods = options.transientPeriods;
    run.periods = classifiedPeriods;
    if (!StroboscopicPointCount(run))
        throw TooManySteps("--transient-periods and --steps-per-period", std::to_string(classifiedPeriods));
    // Without the option options.separator stays empty, and the caller falls back on the regional
    // separator.
    if (app.get_option("--separator")->count() > 0) {
        if (!IsUsableSeparator(raw.separator))
            throw UsageError{"option --separator needs " + std::string(separatorRequirement)};
        options.separator = raw.separator;
    }
    // Left empty, the period is the one the run from x0, y0 settles on.
    if (app.get_option("--period")->count() > 0)
        options.period = ReadCountOption(raw.period, 1, "--period");
    // The orbit command is complete here. What follows is for branch and curve and looks up
    // options that orbit never registered.
    if (!branch && !curve) {
        if (app.get_option("--starts")->count() > 0)
            options.starts = ReadCountOption(raw.starts, 1, "--starts");
        return options;
    }
    // CLI11 itself refuses a number of values other than two, so a different size here means that
    // the option was left out. It is not marked as required in CLI11, which lets the message show
    // its form.
    if (raw.along.size() != 2)
        throw UsageError{"option --along NAME TO is required"};
    if (!NamesParameter(raw.along[0]))
        throw UsageError{"option --along: '" + ClippedInput(raw.along[0]) + "' is not one of a1 a2 a3"};
    options.along = raw.along[0];
    // The end value stays text, to be read by the same rules as a field once the separator is
    // known.
    options.to = raw.along[1];
    // Gives none for an option left out, refuses an empty file name, and otherwise returns the
    // name as typed. It may be called only with options the current command has registered, since
    // CLI11 throws on looking up another.
    const auto file = [&](const char* name, const std::string& value) {
        if (app.get_option(name)->count() == 0)
            return std::optional<std::string>();
        if (value.empty())
            throw UsageError{std::string("option ") + name + " needs a FILE"};
        return std::optional<std::string>(value);
    };
    if (curve) {
        // There is no default kind, so leaving the option out fails this test too, and the message
        // then ends in an empty pair of quotes.
        if (raw.kind != "fold" && raw.kind != "doubling" && raw.kind != "pitchfork")
            throw UsageError{"option --kind needs fold, doubling or pitchfork, not '" + ClippedInput(raw.kind) + "'"};
        options.kind = raw.kind;
        // As with --along, CLI11 has already refused a wrong number of values, so this catches the
        // option left out.
        if (raw.second.size() != 3)
            throw UsageError{"option --second NAME FROM TO is required"};
        if (!NamesParameter(raw.second[0]))
            throw UsageError{"option --second: '" + ClippedInput(raw.second[0]) + "' is not one of a1 a2 a3"};
        // The curve is traced in the plane of two inputs, so the same one twice would leave it no
        // plane.
        if (raw.second[0] == options.along)
            throw UsageError{"options --along and --second both vary " + options.along};
        options.second = raw.second[0];
        options.from2 = raw.second[1];
        options.to2 = raw.second[2];
        options.curveFile = file("--curve", raw.curveFile);
        // A curve has this one output, so the option is compulsory, while a branch may do with one
        // of its three files.
        if (!options.curveFile)
            throw UsageError{"nothing to write: give --curve"};
        return options;
    }
    options.branchFile = file("--branch", raw.branchFile);
    options.bifurcationsFile = file("--bifurcations", raw.bifurcationsFile);
    options.pngFile = file("--png", raw.pngFile);
    // Without the option the count stays empty, which the branch command takes as 0, so no doubled
    // branch is asked for. A count that is given starts from 1.
    if (app.get_option("--doublings")->count() > 0)
        options.doublings = ReadCountOption(raw.doublings, 1, "--doublings");
    options.switchAtPitchfork = raw.switchAtPitchfork;
    // One file of the three is enough. Without any, the branch would be computed and its points
    // lost, as the command itself prints only messages.
    if (!options.branchFile && !options.bifurcationsFile && !options.pngFile)
        throw UsageError{"nothing to write: give --branch, --bifurcations or --png"};
    return options;
}

// The separator is passed only to the field rows; the rest of the text is the same for every
// region. Nothing ties these rows to the options registered in ParseContinueOptions, so an option
// added, renamed or moved to another command there has to be changed here by hand, and so does the
// list of fields.
std::string ContinueUsage(const std::string& separator)
{
    // The figures in the text are plain words too: 256 steps and 100 transient periods repeat the
    // defaults in Raw, and have to change together with them.
    return "Usage: kelvora-continue orbit [OPTION]...\n"
           "   or: kelvora-continue branch --along NAME TO [OPTION]...\n"
           "   or: kelvora-continue curve --along NAME TO --kind KIND --second NAME FROM TO\n"
           "                              [OPTION]...\n" +
           HelpParagraph("Finds the periodic orbits of the forced Van der Pol oscillator's stroboscopic map P "
                         "(one forcing period of M steps of h = 2*pi/(A3*M), the integration of the window and "
                         "of kelvora-sweep): a response locked p:q is a fixed point of P^q, found by Newton's "
                         "method with the Jacobian of P^q carried along the same steps; its multipliers are "
                         "that Jacobian's eigenvalues.") +
           HelpSection("Fields, as typed into the window (one left out takes its default text):",
                       FieldRows({Field::ex0, Field::ey0, Field::ea1, Field::ea2, Field::ea3}, separator)) +
           HelpSection("The map:", {{"--steps-per-period M", "steps a forcing period (default 256)"},
                                    {"--transient-periods P", "periods a run from x0, y0 lets pass before its state "
                                                              "starts Newton's method (default 100)"}}) +
           HelpSection("orbit:",
                       {{"--period Q", "the orbit's period in forcing periods (default: the period the run "
                                       "from x0, y0 settles on)"},
                        {"--starts N", "start from N x N points over the plane the run's path spans (a quarter "
                                       "of it more each side), and from where the flow backward in time takes "
                                       "each in 10 periods, so that unstable orbits are found too; each orbit "
                                       "within that plane once"}}) +
           HelpSection("branch:",
                       {{"--along NAME TO", "follow the orbit in the input NAME (a1, a2 or a3) from its field's "
                                            "value to TO, a field text, through folds"},
                        {"--period Q", "as for orbit"},
                        {"--branch FILE", "the branch as CSV NAME,x,y,mu1_re,mu1_im,mu2_re,mu2_im,stable,period: "
                                          "a row a point, x and y its orbit's first point, stable 1 (both "
                                          "multipliers inside the unit circle) or 0, period q (the doubled "
                                          "branches' twice the one before)"},
                        {"--bifurcations FILE", "the bifurcations on it as CSV kind,NAME,x,y,period,status: fold "
                                                "(a multiplier through +1, the branch turning back), doubling "
                                                "(through -1), torus (a complex pair through the unit circle), "
                                                "pitchfork (of a symmetric orbit, one that (x, y, t) -> (-x, -y, "
                                                "t + T/2) maps onto itself, T the forcing period and M even: a "
                                                "multiplier through +1 while the branch goes on, two asymmetric "
                                                "orbits splitting off); status located (to "
                                                "1e-10 in the input) or guess (where the corrector failed or "
                                                "the steps ran out short of that)"},
                        {"--png FILE", "the bifurcation diagram as PNG: the input across, x of the orbit's "
                                       "points up, stable solid, unstable dashed, the bifurcations marked"},
                        {"--doublings K", "a period-doubling cascade: at the branch's first doubling follow the "
                                          "orbit of twice the period to its own first doubling, and so on, K "
                                          "times; the branch files and the diagram hold every branch"},
                        {"--switch", "at the branch's first pitchfork follow the two asymmetric orbits that "
                                     "split off there, partners of each other, each to the end of the range "
                                     "it heads for; the branch files and the diagram hold them after the "
                                     "branch (and its cascade)"}}) +
           HelpSection("curve:",
                       {{"--along NAME TO", "the branch on which the bifurcation is found first, as for branch"},
                        {"--kind KIND", "fold, doubling or pitchfork: the first of that kind on the branch (a fold "
                                        "curve does not start from a pitchfork)"},
                        {"--second NAME FROM TO", "the second input (a1, a2 or a3, not the first) and its range, "
                                                  "field texts: the bifurcation's curve is followed both ways "
                                                  "within it; a cusp, where it turns back within it, is said, "
                                                  "a line each"},
                        {"--period Q", "as for orbit"},
                        {"--curve FILE", "the curve as CSV NAME,NAME2,x,y: a row a point, x and y the orbit's "
                                         "first point there"}}) +
           HelpSection("Other options:",
                       {{"--separator C", "decimal separator of the field texts (default: the regional setting)"},
                        {"-h, --help", "show this text and exit"},
                        {"--version", "show the version and exit"}}) +
           HelpParagraph("orbit writes the orbits on standard output as CSV period,turns,j,x,y,mu1_re,mu1_im,"
                         "mu2_re,mu2_im,type,newton,residual,converged: a row a point, j from the point of "
                         "least x; turns is p of a p:q orbit; the multipliers the larger in magnitude first; "
                         "type stable-node, stable-focus, saddle, flip-saddle, unstable-node, "
                         "unstable-focus or neutral (a multiplier of modulus 1); newton the steps taken; residual |P^q(u) - u| (where a multiplier "
                         "of P^q passes 1e3, Newton's method solves the q points at once, P(u_j) = u_(j+1), and the "
                         "residual is the largest |P(u_j) - u_(j+1)|); converged tolerance "
                         "(at most 1e-12*(1 + |u|)) or rounding (where the next step would not move u, within ten "
                         "times what the map's own rounding leaves there). Numbers have 17 significant digits and a point. Counts are decimal "
                         "digits only. branch and curve write their files beside their targets and rename them "
                         "over them when complete; a FILE of - is standard output, for one of them.") +
           ExitStatusSection({{"0", "success"},
                              {"1", "the inputs cannot be read, no orbit or bifurcation was found, or the "
                                    "branch or curve ended early (its files hold it up to there): the message "
                                    "is the last line of standard error"},
                              {"2", "a usage error"},
                              {"3", "an output could not be written"}});
}
