/*
 * Carries out the branch command, from parsed options to written files. The files are opened
 * first, then the starting orbit is found, its branch and period-doubling cascade are followed,
 * and the asymmetric branches are appended if asked for. The tables and the picture are written
 * before an early end of a branch is reported, so they hold what was found up to there. All
 * branches share one list whose order the later steps rely on: the first branch, the rest of the
 * cascade, then the asymmetric ones.
 */
#include "continue_tool/branch_command.h"

#include <algorithm>

#include "compute/compute_session.h"
#include "continuation/asymmetric_branches.h"
#include "continuation/branch.h"
#include "continuation/cascade.h"
#include "continuation/continuation_tables.h"
#include "continuation/branch_picture.h"
#include "explore/picture_frame.h"
#include "png_file/png_file.h"
#include "continuation/orbit.h"
#include "continue_tool/orbit_command.h"
#include "explore/sweep_inputs.h"
#include "platform/output_files.h"
#include "platform/qt/output_file.h"
#include "run/fewest_digits.h"

namespace {

// The inputs the diagram holds fixed: "A1 = 3  A2 = 5  M = 256".
std::string Caption(const MapInputs& map, Field along)
{
    std::string caption;
    for (const Field field : {Field::ea1, Field::ea2, Field::ea3})
        if (field != along)
            caption += AxisName(VariedName(field)) + " = " + FewestDigits(InputOf(map, field)) + "  ";
    return caption + "M = " + std::to_string(map.stepsPerPeriod);
}

}  // namespace

BranchReport WriteBranch(const ContinueOptions& options, const std::string& separator)
{
    // Two options naming one file would have one output replace the other, so this is refused
    // before a file is opened.
    if (const auto clash = SameFileTwice({{"--branch", options.branchFile},
                                          {"--bifurcations", options.bifurcationsFile},
                                          {"--png", options.pngFile}}))
        throw UsageError{*clash};
    // The files are opened first: one that cannot be written is said before
    // anything is read or computed.
    std::optional<OutputFile> branchFile, bifurcationsFile, pngFile;
    // The pairs hold pointers, so the loop fills the optionals declared above; one whose option
    // was not given stays empty.
    for (const auto& [path, file] : {std::pair{&options.branchFile, &branchFile},
                                     std::pair{&options.bifurcationsFile, &bifurcationsFile},
                                     std::pair{&options.pngFile, &pngFile}})
        if (*path) {
            file->emplace(**path);
            if (!(*file)->Failure().empty())
                return {exitOutputFailed, {CannotWrite(**path, (*file)->Failure())}};
        }
    // Dereferenced without a test, as the parser has accepted only a1, a2 or a3 here.
    const Field along = *VariedField(options.along);
    const double to = AlongTo(options, separator);
    const OrbitStart start = StartOfOrbit(options, separator);
    const BranchInputs inputs = BranchFrom(start, along, to);
    Cascade cascade;
    // Why there are no asymmetric branches where --switch asks for them.
    std::optional<std::string> noSwitch;
    // How many branches at the end of the list are asymmetric; the reports below use it to tell
    // them from the cascade's.
    std::size_t asymmetric = 0;
    try {
        cascade = FollowCascade(inputs, options.doublings.value_or(0));
        if (options.switchAtPitchfork) {
            const Branch& first = cascade.branches.front();
            const auto pitchfork = std::find_if(first.bifurcations.begin(), first.bifurcations.end(),
                                                [](const Bifurcation& b) { return b.kind == BifurcationKind::pitchfork; });
            if (pitchfork == first.bifurcations.end()) {
                // Kept for later and not thrown, so that the branch already followed is still
                // written to its files.
                noSwitch = "no pitchfork on the branch from " + options.along + " = " +
                           FewestDigits(InputOf(start.map, along)) + " to " + options.to + " to switch at";
            } else {
                const std::vector<Branch> split = FollowAsymmetricBranches(inputs, *pitchfork);
                asymmetric = split.size();
                // The insertion may move the list's elements, after which `first` and `pitchfork`
                // must not be used; both have done their work by now.
                cascade.branches.insert(cascade.branches.end(), split.begin(), split.end());
            }
        }
    } catch (const OrbitFailure& failure) {
        throw CommandFailure{failure.message};
    }
    for (const auto& [path, file, text] :
         {std::tuple{&options.branchFile, &branchFile, BranchTableText(cascade.branches, along)},
          std::tuple{&options.bifurcationsFile, &bifurcationsFile, BifurcationTableText(cascade.branches, along)}})
        if (*path) {
            (*file)->Write(text);
            // The files are committed one after the other, so a failure at the second leaves the
            // first in place.
            if (const std::string failure = (*file)->Commit(); !failure.empty())
                return {exitOutputFailed, {CannotWrite(**path, failure)}};
        }
    if (options.pngFile)
        if (const std::string failure = WritePng(BranchPicture(cascade.branches, along, Caption(start.map, along)), *pngFile);
            !failure.empty())
            return {exitOutputFailed, {CannotWrite(*options.pngFile, failure)}};
    // From here on the files are written, and what is left is the exit code. The first reason
    // found is the one reported, the first branch's before those of the branches that spring from
    // it.
    const Branch& first = cascade.branches.front();
    if (first.stopped)
        return {exitComputeFailed, {"the branch ends before " + options.along + " = " + options.to + ": " +
                                        *first.stopped}};
    // With three cascade branches and two asymmetric ones the list has 5 entries and this is 3:
    // the first loop looks at 1 and 2, the second at 3 and 4.
    const std::size_t cascaded = cascade.branches.size() - asymmetric;
    for (std::size_t i = 1; i < cascaded; ++i)
        if (cascade.branches[i].stopped)
            return {exitComputeFailed, {"the branch of period " + std::to_string(cascade.branches[i].period) +
                                            " ends before its doubling: " + *cascade.branches[i].stopped}};
    for (std::size_t i = cascaded; i < cascade.branches.size(); ++i)
        if (cascade.branches[i].stopped)
            return {exitComputeFailed, {"the asymmetric branch off the pitchfork ends early: " +
                                            *cascade.branches[i].stopped}};
    if (noSwitch)
        return {exitComputeFailed, {*noSwitch}};
    if (cascade.stopped) {
        // Counts the branches that have a doubling, not the doublings themselves: periods 3, 6 and
        // 12 with none on the last give 2. The asymmetric branches are left out, as their
        // doublings are no part of the cascade.
        const auto doublings =
            std::count_if(cascade.branches.begin(), cascade.branches.begin() + static_cast<std::ptrdiff_t>(cascaded),
                          [](const Branch& b) {
                              return std::any_of(b.bifurcations.begin(), b.bifurcations.end(), [](const Bifurcation& f) {
                                  return f.kind == BifurcationKind::doubling;
                              });
                          });
        return {exitComputeFailed,
                {"the cascade ends after " + std::to_string(doublings) + " doublings: " + *cascade.stopped}};
    }
    return {};
}
