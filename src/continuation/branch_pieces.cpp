/*
 * Runs Newton's method on all the orbit's points and the input together, so that its linear system
 * holds each period's own Jacobian and not their product. ChainedFrom makes a first guess that has
 * points but no Jacobians; CorrectInPieces starts from that or from its own former result, whose
 * Jacobians and input derivatives carry the next prediction to the later points. What it accepts
 * is condensed again to the equations in the first point and the input.
 */
#include "continuation/branch_pieces.h"

#include <cstddef>
#include <limits>

#include "continuation/cyclic_system.h"
#include "continuation/orbit.h"
#include "continuation/orbit_pieces.h"
#include "failure.h"
#include "numeric/checked.h"

namespace {

using L = Extended;

MapInputs At(const BranchInputs& b, double value)
{
    MapInputs map = b.map;
    InputOf(map, b.along) = value;
    return map;
}

// The Jacobian of P^q − I in (u_0, input) from the pieces: the product of
// their Jacobians, and the derivative by the input carried through the
// periods after each one's own.
std::array<Vector<3>, 2> CondensedRows(const OrbitPieces& pieces, const std::vector<std::array<L, 2>>& byInput)
{
    // Starts at zero because u_0 is itself an unknown and does not depend on the input. Each
    // period multiplies what came before by its Jacobian and adds its own derivative: in one
    // dimension, derivatives 0.5 and 0.2 with a second Jacobian of 3 give 3 · 0.5 + 0.2 = 1.7.
    std::array<L, 2> input{0, 0};
    for (std::size_t j = 0; j < pieces.images.size(); ++j) {
        const Tangent<2>& t = pieces.images[j].jacobian;
        input = {L(t[0].dx) * input[0] + L(t[1].dx) * input[1] + byInput[j][0],
                 L(t[0].dy) * input[0] + L(t[1].dy) * input[1] + byInput[j][1]};
    }
    // The identity is taken from the orbit's two columns only; the u subtracted from P^q(u) does
    // not contain the input.
    const JacobianMatrix whole = JacobianProduct(pieces, pieces.images.size());
    return {{{whole[0][0] - 1, whole[0][1], input[0]}, {whole[1][0], whole[1][1] - 1, input[1]}}};
}

// No correction, where the map failed: why, where asked.
std::optional<PiecesCorrected> Said(const std::string& why, std::string* failure)
{
    if (failure)
        *failure = why;
    return std::nullopt;
}

}  // namespace

PiecesCorrected ChainedFrom(const BranchInputs& b, const BranchState& state)
{
    PiecesCorrected chained{};
    chained.state = state;
    // The Jacobians and input derivatives stay empty, which tells CorrectInPieces to move the
    // first point only.
    chained.points = PointsOfOrbit(At(b, state[2]), {state[0], state[1]}, b.period);
    return chained;
}

std::optional<PiecesCorrected> CorrectInPieces(const BranchInputs& b, const BranchState& predicted,
                                               const Vector<3>& normal, const PiecesCorrected& last,
                                               std::string* failure)
{
    std::vector<StrobePoint> points = last.points;
    const std::size_t q = points.size();
    // Two unknowns a point and the input last: for q = 3 the system is 7 by 7, with rows 0 to 5
    // for the gaps and row 6 for the plane.
    const std::size_t size = 2 * q + 1;
    points[0] = {predicted[0], predicted[1]};
    double value = predicted[2];
    if (!last.jacobians.empty()) {
        std::array<L, 2> change{L(predicted[0]) - last.state[0], L(predicted[1]) - last.state[1]};
        const L byValue = L(predicted[2]) - last.state[2];
        // Ends one short of q: the last period leads back to u_0, which the prediction has already
        // set. The change is carried unrounded, and only the points made from it are rounded.
        for (std::size_t j = 0; j + 1 < q; ++j) {
            const Tangent<2>& t = last.jacobians[j];
            change = {L(t[0].dx) * change[0] + L(t[1].dx) * change[1] + last.byInput[j][0] * byValue,
                      L(t[0].dy) * change[0] + L(t[1].dy) * change[1] + last.byInput[j][1] * byValue};
            points[j + 1] = {RoundToDouble(change[0] + last.points[j + 1].x),
                             RoundToDouble(change[1] + last.points[j + 1].y)};
        }
    }
    // The state before, on the plane and within rounding's tolerance, and
    // its largest gap: where a step leaves the gaps no smaller, the noise of
    // the periods' rounding (their Jacobians reach 1e6) keeps moving it.
    std::optional<PiecesCorrected> before;
    L worstBefore = 0;
    try {
        for (int step = 0; step <= 10; ++step) {
            const MapInputs map = At(b, value);
            const OrbitPieces pieces = PiecesAt(map, points, 1);
            const std::vector<Gap> gaps = GapsOf(pieces);
            std::vector<std::array<L, 2>> byInput;
            // Period j is differentiated from its own point and with its own number as the first
            // period, to match the gap it belongs to.
            for (std::size_t j = 0; j < q; ++j)
                byInput.push_back(ImageByInput(map, b.along, points[j], 1, false, static_cast<std::int64_t>(j)));
            // Each gap within the tolerance, or where a period's Jacobian
            // is large, within what rounding leaves: a few units of the
            // last place of its point through that Jacobian.
            bool solved = true, closeEnough = true;
            L worst = 0;
            for (std::size_t j = 0; j < q; ++j) {
                const L gap = SquareRoot(gaps[j][0] * gaps[j][0] + gaps[j][1] * gaps[j][1]);
                // Gap j ends at the next point, so it is measured on that point's scale; the last
                // one wraps round to u_0.
                const L scale = OrbitScale(points[(j + 1) % q]);
                const Tangent<2>& t = pieces.images[j].jacobian;
                const L size = 1 + Abs(L(t[0].dx)) + Abs(L(t[1].dx)) + Abs(L(t[0].dy)) + Abs(L(t[1].dy));
                // With Jacobian entries that add up to 1e6 this is about 9e-10, relative to the
                // point's scale.
                const L rounding = L(4 * std::numeric_limits<double>::epsilon()) * size;
                solved = solved && gap <= (rounding > orbitTolerance ? rounding : L(orbitTolerance)) * scale;
                closeEnough = closeEnough && gap <= roundingTolerance * scale;
                worst = gap > worst ? gap : worst;
            }
            // What is left of the plane's equation: zero at the start, since u_0 and the input
            // begin at the prediction.
            const L along = normal[0] * (L(points[0].x) - predicted[0]) + normal[1] * (L(points[0].y) - predicted[1]) +
                            normal[2] * (L(value) - predicted[2]);
            const L extent = 1 + Abs(L(points[0].x)) + Abs(L(points[0].y)) + Abs(L(value));
            const bool onPlane = Abs(along) <= L(1e-12) * extent;
            const std::vector<Tangent<2>> jacobians = JacobiansOf(pieces);
            // Captures by reference, so it must be called before the points and the input are
            // moved below; otherwise the gaps and Jacobians would belong to another state than the
            // one returned.
            const auto reached = [&] {
                const std::array<Vector<3>, 2> rows = CondensedRows(pieces, byInput);
                const Gap& closing = gaps[q - 1];
                return PiecesCorrected{{points[0].x, points[0].y, value},
                                       {{closing[0], closing[1]}, rows, solved, closeEnough},
                                       ComposedImage(pieces, q),
                                       step,
                                       points,
                                       jacobians,
                                       byInput};
            };
            if (solved && onPlane)
                return reached();
            // The state returned here passed only the wider tolerance, and its equations say so:
            // had it been solved, the loop would have ended a step earlier.
            if (before && worst >= worstBefore)
                return before;
            // A state off the plane or too far from closing clears the one kept, so the gaps may
            // grow in early steps without ending the search.
            if (onPlane && closeEnough)
                before = reached();
            else
                before.reset();
            worstBefore = worst;
            // The cyclic system of the gaps bordered by the derivative by
            // the input (the last column) and the plane (the last row).
            std::vector<std::vector<L>> a = CyclicMatrix(jacobians, size);
            std::vector<L> r(size);
            for (std::size_t j = 0; j < q; ++j) {
                a[2 * j][size - 1] = byInput[j][0];
                a[2 * j + 1][size - 1] = byInput[j][1];
                // Newton's right-hand side is the negated gap, as the plane's is below.
                r[2 * j] = -gaps[j][0];
                r[2 * j + 1] = -gaps[j][1];
            }
            // The plane binds u_0 and the input only; the other points' columns stay zero in this
            // row.
            a[size - 1][0] = normal[0];
            a[size - 1][1] = normal[1];
            a[size - 1][size - 1] = normal[2];
            r[size - 1] = -along;
            const std::optional<std::vector<L>> d = SolveSparse(std::move(a), std::move(r));
            // A system without a solution ends the correction with `failure` left as it was; only
            // an exception from the map writes a reason.
            if (!d)
                return std::nullopt;
            // Where no unknown would move by more than rounding, a further step could gain
            // nothing, so the state is judged as it stands.
            bool moves = Abs((*d)[size - 1]) > L(roundingStep) * extent;
            for (std::size_t j = 0; j < q; ++j)
                moves = moves || SquareRoot((*d)[2 * j] * (*d)[2 * j] + (*d)[2 * j + 1] * (*d)[2 * j + 1]) >
                                     L(roundingStep) * OrbitScale(points[j]);
            if (!moves)
                return closeEnough ? std::optional(reached()) : std::nullopt;
            // The step is added in extended precision and rounded once, so that the next pass
            // measures the gaps at exactly the doubles that would be returned.
            for (std::size_t j = 0; j < q; ++j)
                points[j] = {RoundToDouble((*d)[2 * j] + points[j].x), RoundToDouble((*d)[2 * j + 1] + points[j].y)};
            value = RoundToDouble((*d)[size - 1] + value);
        }
    } catch (const OrbitFailure& f) {
        // Exceptions of other types than the five caught here pass through to the caller.
        return Said(f.message, failure);
    } catch (const StepTooSmall& f) {
        return Said(f.Message(), failure);
    } catch (const EOverflow& f) {
        return Said(f.Message(), failure);
    } catch (const EInvalidOp& f) {
        return Said(f.Message(), failure);
    } catch (const EZeroDivide& f) {
        return Said(f.Message(), failure);
    }
    // Reached after eleven passes; the last one's step is never measured, so an accepted state has
    // at most ten steps behind it.
    return std::nullopt;
}
