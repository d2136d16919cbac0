/*
 * Collects the curves and marks of all the tables named by --with-branches into one overlay. The
 * sweep's inputs and varied fields form the place against which each table is read. The first
 * table that fails ends the reading with a BranchFileFailure.
 */
#include "sweep_tool/branch_overlays.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "continuation/continuation_tables.h"
#include "continuation/period_map.h"
#include "plot/drawing_surface.h"

namespace {

// The file's text; only a regular file is read.
std::string ReadTable(const std::string& path)
{
    if (const std::optional<std::string> refused = NotARegularFile(path))
        throw BranchFileFailure{*refused};
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A failed open sets failbit and is caught here; an empty file passes and gives an empty text.
    if (!file.good() && !file.eof())
        throw BranchFileFailure{"cannot read '" + path + "'"};
    return text;
}

}  // namespace

Overlay ReadBranchOverlays(const SweepOptions& options, const SweepInputs& sweep)
{
    OverlayPlace place;
    place.map = MapInputsOf(sweep.base);
    // The sweep has to vary at least one input, as at() throws otherwise.
    place.across = sweep.varied.at(0).field;
    if (sweep.varied.size() > 1)
        place.up = sweep.varied[1].field;
    place.longestPeriod = sweep.base.periods;
    Overlay overlay;
    overlay.colour = place.up ? colorBlack : colorRed;
    for (const std::string& path : options.branchFiles) {
        try {
            const Overlay read = ReadContinuationTable(ReadTable(path), place);
            overlay.curves.insert(overlay.curves.end(), read.curves.begin(), read.curves.end());
            overlay.marks.insert(overlay.marks.end(), read.marks.begin(), read.marks.end());
        } catch (const TableFailure& failure) {
            // A TableFailure does not know its file, so the path is added; the messages of
            // ReadTable already name it.
            throw BranchFileFailure{"option --with-branches: '" + path + "' " + failure.message};
        } catch (const BranchFileFailure& failure) {
            throw BranchFileFailure{"option --with-branches: " + failure.message};
        }
    }
    return overlay;
}
