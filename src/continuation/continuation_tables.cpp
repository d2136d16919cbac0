/*
 * Writes branches, bifurcations and curves as comma-separated text and reads such text back as an
 * overlay for a picture. Reading starts by splitting the text into rows whose cells are views into
 * it, so the text must outlive the reading. The header alone decides which of three row readers
 * runs. Branch and bifurcation rows carry only an orbit's first point, so the rest of the orbit is
 * recomputed and checked to close; curve rows are taken as they stand. A bad row ends the whole
 * reading with a TableFailure that names its line.
 */
#include "continuation/continuation_tables.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "continuation/branch.h"
#include "continuation/branch_picture.h"
#include "continuation/orbit.h"
#include "explore/sweep_inputs.h"
#include "failure.h"
#include "numeric/square_root.h"
#include "run/fewest_digits.h"
#include "run/number_text.h"

namespace {

using L = Extended;

// Each table's columns after its inputs' names (a bifurcation's after its
// kind and the input's). Columns are only appended: a bifurcations table
// written before its status is read as it is.
constexpr std::array<std::string_view, 8> branchColumns{"x",      "y",      "mu1_re", "mu1_im",
                                                        "mu2_re", "mu2_im", "stable", "period"};
constexpr std::array<std::string_view, 4> bifurcationColumns{"x", "y", "period", "status"};
// With the kind and the input before them these three make a header of 5 cells; with the status it
// has 6. BifurcationTable tells the two apart by that width.
constexpr std::size_t bifurcationColumnsBeforeStatus = 3;
constexpr std::array<std::string_view, 2> curveColumns{"x", "y"};

// A comma follows each name and the last one is turned into the line's end, so there must be at
// least one name: back() of an empty line is undefined.
std::string HeaderLine(std::initializer_list<std::string_view> first, std::span<const std::string_view> columns)
{
    std::string line;
    for (const std::string_view name : first)
        line.append(name) += ',';
    for (const std::string_view name : columns)
        line.append(name) += ',';
    line.back() = '\n';
    return line;
}

// Empty parts are kept, so that a missing cell still counts: "a,,b" gives three parts, a text
// ending in the separator gives an empty last one, and an empty text gives a single empty part.
// The parts are views into `text`, not copies.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// A cell as a message quotes it (built by appending: GCC 12 warns falsely
// of an overlapping copy in "'" + std::string(cell) + "'").
std::string Quoted(std::string_view cell)
{
    std::string quoted = "'";
    quoted.append(cell);
    quoted += '\'';
    return quoted;
}

// The table's lines, as a spreadsheet may also save them: after a byte
// order mark, ended by CR LF.
class Rows {
public:
    explicit Rows(std::string_view text)
    {
        // Left in place, the mark would be part of the first header cell, which would then match
        // no name.
        constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
        if (text.substr(0, byteOrderMark.size()) == byteOrderMark)
            text.remove_prefix(byteOrderMark.size());
        lines_ = Split(text, '\n');
        // The newline that ends the last row leaves one empty part after it, which is no row. An
        // empty text also comes down to no lines here, which ReadContinuationTable tests for. Only
        // one part is dropped: a blank line elsewhere stays a row and fails its width check.
        if (!lines_.empty() && lines_.back().empty())
            lines_.pop_back();
        for (std::string_view& line : lines_)
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
    }
    std::size_t Count() const { return lines_.size(); }
    std::vector<std::string_view> Cells(std::size_t i) const { return Split(lines_[i], ','); }
    [[noreturn]] void Fail(std::size_t i, const std::string& what) const
    {
        throw TableFailure{"line " + std::to_string(i + 1) + ": " + what};
    }
    double Number(std::size_t i, std::string_view cell) const
    {
        // A cell that cannot be read and one that reads as infinite or not a number both fall
        // through to the one failure below, so callers get finite values only.
        try {
            const double value = ReadFieldValue(cell, ".");
            if (std::isfinite(value))
                return value;
        } catch (const Exception&) {
        }
        Fail(i, Quoted(cell) + " is not a number");
    }
    // Each period costs a forcing period of steps before any run: no more
    // than the sweep records, beyond which its orbit could not show.
    std::int32_t Period(std::size_t i, std::string_view cell, std::int32_t longest) const
    {
        const double value = Number(i, cell);
        // The range is tested before the cast below, since casting a double beyond std::int32_t is
        // undefined. 0, 2.5 and 3000000000 are all refused here.
        if (!(value >= 1 && value <= 2147483647 && value == std::floor(value)))
            Fail(i, Quoted(cell) + " is no period");
        if (value > longest)
            Fail(i, "period " + FewestDigits(value) + " is longer than the " + std::to_string(longest) +
                        " periods the sweep records (--periods)");
        return static_cast<std::int32_t>(value);
    }

private:
    std::vector<std::string_view> lines_;
};

// x of the orbit's q points from its first by the picture's map, which must
// bring it back after q periods as the tool's did.
std::vector<double> OrbitXs(const Rows& rows, std::size_t i, const OverlayPlace& place, double value,
                            StrobePoint first, std::int32_t period)
{
    // A copy, so that setting the varied input to this row's value leaves the place's map as it
    // was for the next row.
    MapInputs map = place.map;
    InputOf(map, place.across) = value;
    std::vector<double> xs;
    // Built by appending, as Quoted is.
    std::string noOrbit = "(";
    noOrbit += FewestDigits(first.x) + ", " + FewestDigits(first.y) + ") is no orbit of period " +
               std::to_string(period) + " of this sweep's map at " + InputText(place.across, value);
    StrobePoint u{};
    try {
        const std::vector<StrobePoint> points = PointsOfOrbit(map, first, period);
        for (const StrobePoint& p : points)
            xs.push_back(p.x);
        // The points are the orbit after 0 to q − 1 periods, so one more period from the last
        // should land on the first again. That period starts q − 1 periods in, which the last
        // argument tells the map. For q = 1 it is simply one period from `first`.
        u = ApplyPeriods(map, points.back(), 1, period - 1).point;
    } catch (const Exception& failure) {
        rows.Fail(i, noOrbit + ": the map fails from it (" + failure.Message() + ")");
    }
    const L gap = SquareRoot((L(u.x) - first.x) * (L(u.x) - first.x) + (L(u.y) - first.y) * (L(u.y) - first.y));
    // The tolerance grows with the point's distance from the origin: for a first point of (3, 4),
    // OrbitScale is 1 + 5 = 6, so the gap may be six times roundingTolerance. Written as a
    // negation, the test also refuses a gap that is not a number.
    if (!(gap <= roundingTolerance * OrbitScale(first)))
        rows.Fail(i, noOrbit + ": the table was made with other inputs held fixed or other steps a period");
    return xs;
}

void CheckName(const Rows& rows, std::string_view name, Field wanted)
{
    if (name != VariedName(wanted))
        rows.Fail(0, "the table follows " + std::string(name) + ", the picture varies " +
                         std::string(VariedName(wanted)));
}

// Must come before a row's cells are indexed, since the readers take them by fixed position
// without further checks.
void CheckWidth(const Rows& rows, std::size_t i, const std::vector<std::string_view>& cells, std::size_t width)
{
    if (cells.size() != width)
        rows.Fail(i, std::to_string(cells.size()) + " cells, not " + std::to_string(width));
}

// Cells 0 to 8 are the input, x, y, four parts of the multipliers, stable and the period. The
// multipliers' cells are counted but not read, as the overlay's points are filled from the others
// alone.
Overlay BranchTable(const Rows& rows, const OverlayPlace& place)
{
    std::vector<Branch> branches;
    for (std::size_t i = 1; i < rows.Count(); ++i) {
        const std::vector<std::string_view> c = rows.Cells(i);
        CheckWidth(rows, i, c, 1 + branchColumns.size());
        if (c[7] != "0" && c[7] != "1")
            rows.Fail(i, "stable is 1 or 0, not " + Quoted(c[7]));
        // Read before the orbit is worked out, as its limit bounds the number of periods that
        // OrbitXs will run for this row.
        const std::int32_t period = rows.Period(i, c[8], place.longestPeriod);
        BranchPoint p{};
        p.value = rows.Number(i, c[0]);
        p.point = {rows.Number(i, c[1]), rows.Number(i, c[2])};
        p.stable = c[7] == "1";
        p.xs = OrbitXs(rows, i, place, p.value, p.point, period);
        // A cascade's branches one after another, each of twice the period.
        if (branches.empty() || branches.back().period != period) {
            // Rows of periods 1, 1, 2, 2, 4 thus give three branches. Neighbouring rows of equal
            // period join one branch, whatever their input values.
            branches.emplace_back();
            branches.back().period = period;
        }
        branches.back().points.push_back(std::move(p));
    }
    return BranchOverlay(branches);
}

// `width` is the header's, 5 or 6, and every row must have as many cells, so a file cannot mix
// rows with and without a status.
Overlay BifurcationTable(const Rows& rows, const OverlayPlace& place, std::size_t width)
{
    // One branch without points holds the marks of every row, whatever their periods; each mark
    // keeps its own period.
    Branch marks;
    for (std::size_t i = 1; i < rows.Count(); ++i) {
        const std::vector<std::string_view> c = rows.Cells(i);
        CheckWidth(rows, i, c, width);
        BifurcationKind kind{};
        if (c[0] == "fold")
            kind = BifurcationKind::fold;
        else if (c[0] == "doubling")
            kind = BifurcationKind::doubling;
        else if (c[0] == "torus")
            kind = BifurcationKind::torus;
        else if (c[0] == "pitchfork")
            kind = BifurcationKind::pitchfork;
        else
            rows.Fail(i, Quoted(c[0]) + " is no kind: fold, doubling, torus or pitchfork");
        // A table from before the status says nothing of it: a guess.
        PointStatus status = PointStatus::guess;
        // Only a table of 6 cells has c[5]; in one of 5 that index would lie past the end.
        if (width > 5) {
            if (c[5] == StatusName(PointStatus::located))
                status = PointStatus::located;
            else if (c[5] != StatusName(PointStatus::guess))
                rows.Fail(i, "status is located or guess, not " + Quoted(c[5]));
        }
        Bifurcation b{kind, {}, rows.Period(i, c[4], place.longestPeriod), status};
        b.at.value = rows.Number(i, c[1]);
        b.at.point = {rows.Number(i, c[2]), rows.Number(i, c[3])};
        b.at.xs = OrbitXs(rows, i, place, b.at.value, b.at.point, b.period);
        marks.bifurcations.push_back(std::move(b));
    }
    return BranchOverlay({marks});
}

// Needs `place.up` to be set, as it is dereferenced at once; ReadContinuationTable refuses the
// table first where it is not.
Overlay CurveTable(const Rows& rows, const OverlayPlace& place, const std::vector<std::string_view>& header)
{
    const std::string_view across = VariedName(place.across), up = VariedName(*place.up);
    // The table may name its two inputs in either order, while a CurvePoint here holds the input
    // across first and the one up second. With the header up, across, a row starting 2,7 becomes
    // the point 7 across and 2 up.
    const bool swapped = header[0] == up && header[1] == across;
    if (!swapped && !(header[0] == across && header[1] == up))
        rows.Fail(0, "the curve is in " + std::string(header[0]) + " and " + std::string(header[1]) +
                         ", the map in " + std::string(across) + " and " + std::string(up));
    BifurcationCurve curve;
    for (std::size_t i = 1; i < rows.Count(); ++i) {
        const std::vector<std::string_view> c = rows.Cells(i);
        CheckWidth(rows, i, c, 2 + curveColumns.size());
        const double first = rows.Number(i, c[0]), second = rows.Number(i, c[1]);
        const StrobePoint point{rows.Number(i, c[2]), rows.Number(i, c[3])};
        curve.points.push_back(swapped ? CurvePoint{second, first, point} : CurvePoint{first, second, point});
    }
    return CurveOverlay({curve});
}

}  // namespace

// The cells must keep the order of branchColumns, since BranchTable reads them by position. It
// also runs the map again from x and y, so digits lost in writing would widen the gap that OrbitXs
// tests.
std::string BranchTableText(const std::vector<Branch>& branches, Field along)
{
    std::string table = HeaderLine({VariedName(along)}, branchColumns);
    for (const Branch& branch : branches)
        for (const BranchPoint& p : branch.points) {
            const Multipliers& m = p.multipliers;
            table += SeventeenDigits(p.value) + ',' + SeventeenDigits(p.point.x) + ',' + SeventeenDigits(p.point.y) +
                     ',' + SeventeenDigits(m.re1) + ',' + SeventeenDigits(m.im1) + ',' + SeventeenDigits(m.re2) +
                     ',' + SeventeenDigits(m.im2) + ',' + (p.stable ? "1" : "0") + ',' +
                     std::to_string(branch.period) + '\n';
        }
    return table;
}

// The branches' marks follow one another with nothing between them; the period cell is what tells
// them apart. The words written for kind and status must stay those that BifurcationTable compares
// with.
std::string BifurcationTableText(const std::vector<Branch>& branches, Field along)
{
    std::string table = HeaderLine({"kind", VariedName(along)}, bifurcationColumns);
    for (const Branch& branch : branches)
        for (const Bifurcation& b : branch.bifurcations)
            table += std::string(KindName(b.kind)) + ',' + SeventeenDigits(b.at.value) + ',' +
                     SeventeenDigits(b.at.point.x) + ',' + SeventeenDigits(b.at.point.y) + ',' +
                     std::to_string(b.period) + ',' + StatusName(b.status) + '\n';
    return table;
}

// The header names the inputs in the order their values are written, which lets CurveTable swap
// them for a picture laid out the other way.
std::string CurveTableText(const BifurcationCurve& curve, Field first, Field second)
{
    std::string table = HeaderLine({VariedName(first), VariedName(second)}, curveColumns);
    for (const CurvePoint& p : curve.points)
        table += SeventeenDigits(p.first) + ',' + SeventeenDigits(p.second) + ',' + SeventeenDigits(p.point.x) + ',' +
                 SeventeenDigits(p.point.y) + '\n';
    return table;
}

Overlay ReadContinuationTable(std::string_view text, const OverlayPlace& place)
{
    const Rows rows(text);
    // Thrown directly rather than by Rows::Fail, as there is no line to name.
    if (rows.Count() == 0)
        throw TableFailure{"it is empty: no table of kelvora-continue's"};
    const std::vector<std::string_view> header = rows.Cells(0);
    // Whether the header is `from` cells followed by exactly `tail`. The size is compared first,
    // which keeps k within the header. The leading cells are not looked at: CheckName or
    // CurveTable compares them with the picture's inputs.
    const auto is = [&](std::span<const std::string_view> tail, std::size_t from) {
        if (header.size() != from + tail.size())
            return false;
        std::size_t k = from;
        for (const std::string_view cell : tail)
            if (header[k++] != cell)
                return false;
        return true;
    };
    // A branch's header has 9 cells, a bifurcations' 6 or 5 and a curve's 4, so none can pass for
    // another and the order of these tests does not matter.
    if (is(branchColumns, 1)) {
        if (place.up)
            rows.Fail(0, "a branch is drawn over an orbit diagram, not a map: give its curve (--curve)");
        CheckName(rows, header[0], place.across);
        return BranchTable(rows, place);
    }
    if (header[0] == "kind" &&
        (is(bifurcationColumns, 2) || is(std::span(bifurcationColumns).first(bifurcationColumnsBeforeStatus), 2))) {
        if (place.up)
            rows.Fail(0, "bifurcations are drawn over an orbit diagram, not a map");
        CheckName(rows, header[1], place.across);
        return BifurcationTable(rows, place, header.size());
    }
    if (is(curveColumns, 2)) {
        if (!place.up)
            rows.Fail(0, "a bifurcation's curve is drawn over a map, not an orbit diagram: give a branch (--branch)");
        return CurveTable(rows, place, header);
    }
    // Fail never returns, so the function needs no return after it.
    rows.Fail(0, "no table of kelvora-continue's (--branch, --bifurcations or --curve)");
}
