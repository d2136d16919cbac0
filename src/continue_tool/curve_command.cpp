/*
 * Finds the first bifurcation of the requested kind on a branch and follows it in two inputs,
 * writing the curve as CSV. The ranges are read before any orbit is computed; then the start orbit
 * leads to the branch, and the bifurcation found there gives the curve its map, period and point.
 * Cusps and the reasons for an early end go back as report lines, which main prints to stderr.
 */
#include "continue_tool/curve_command.h"

#include "compute/compute_session.h"
#include "continuation/bifurcation_curve.h"
#include "continuation/continuation_tables.h"
#include "continuation/orbit.h"
#include "continue_tool/orbit_command.h"
#include "explore/sweep_inputs.h"
#include "platform/output_files.h"
#include "platform/qt/output_file.h"
#include "run/fewest_digits.h"
#include "tool_options/option_kit.h"

BranchReport WriteCurve(const ContinueOptions& options, const std::string& separator)
{
    // The file first: one that cannot be written is said before anything
    // is read or computed.
    OutputFile file(*options.curveFile);
    if (!file.Failure().empty())
        return {exitOutputFailed, {CannotWrite(*options.curveFile, file.Failure())}};
    // Both names are dereferenced unchecked, so they must already be known to name inputs that can
    // be varied.
    const Field along = *VariedField(options.along);
    const Field second = *VariedField(options.second);
    CurveInputs inputs;
    const std::string secondOption = "--second " + options.second;
    inputs.from2 = ReadOptionNumber(options.from2, separator, secondOption);
    inputs.to2 = ReadOptionNumber(options.to2, separator, secondOption);
    CheckRangeWidth(inputs.from2, inputs.to2, secondOption);
    const double to = AlongTo(options, separator);
    const OrbitStart start = StartOfOrbit(options, separator);
    const BifurcationKind kind = options.kind == "fold"        ? BifurcationKind::fold
                                 : options.kind == "doubling" ? BifurcationKind::doubling
                                                              : BifurcationKind::pitchfork;
    BranchInputs branchInputs = BranchFrom(start, along, to);
    branchInputs.until = kind;
    BifurcationCurve curve;
    try {
        const Branch branch = FollowBranch(branchInputs);
        // The first match in the branch's order wins. When a fold is asked for, a pitchfork
        // matches too: with a pitchfork listed before a fold, `found` keeps the pitchfork and the
        // command is refused below instead of passing over it.
        const Bifurcation* found = nullptr;
        for (const Bifurcation& b : branch.bifurcations)
            if ((b.kind == kind || (kind == BifurcationKind::fold && b.kind == BifurcationKind::pitchfork)) && !found)
                found = &b;
        if (found && found->kind != kind)
            throw CommandFailure{"the branch's multiplier through +1 at " + InputText(along, found->at.value) +
                                 " is a pitchfork, not a fold: no fold curve starts there (its own curve is "
                                 "--kind pitchfork)"};
        if (!found)
            throw CommandFailure{"no " + options.kind + " on the branch from " + options.along + " = " +
                                 FewestDigits(InputOf(start.map, along)) + " to " + options.to +
                                 (branch.stopped ? " (" + *branch.stopped + ")" : "")};
        // Only the along input moves to the bifurcation; the second keeps the value it has in the
        // start's map. The period is the bifurcation's own, not the start's.
        inputs.map = start.map;
        InputOf(inputs.map, along) = found->at.value;
        inputs.first = along;
        inputs.second = second;
        inputs.kind = kind;
        inputs.period = found->period;
        inputs.point = found->at.point;
        curve = FollowCurve(inputs);
    } catch (const OrbitFailure& failure) {
        throw CommandFailure{failure.message};
    }
    file.Write(CurveTableText(curve, along, second));
    if (const std::string failure = file.Commit(); !failure.empty())
        return {exitOutputFailed, {CannotWrite(*options.curveFile, failure)}};
    BranchReport report;
    for (const CurvePoint& cusp : curve.cusps)
        report.lines.push_back("a cusp at " + InputText(along, cusp.first) + ", " + InputText(second, cusp.second));
    // A curve cut short has still been written and committed above; this line and the exit code
    // are what tell the caller so.
    if (!curve.stopped.empty()) {
        std::string stopped;
        for (const std::string& s : curve.stopped)
            stopped += (stopped.empty() ? "" : "; ") + s;
        report.lines.push_back("the curve ends early: " + stopped);
        report.exitCode = exitComputeFailed;
    }
    return report;
}
