/*
 * Builds an orbit's pieces, either from points given or by chaining each point from the last
 * image, and derives from them what Newton's method needs. Every piece's image comes from
 * OrbitImage, so a failure reads the same wherever it arises. Gaps, Jacobians and the composed
 * image are then computed from the stored images, without running the map again.
 */
#include "continuation/orbit_pieces.h"

#include <string>
#include <utility>

#include "continuation/orbit.h"
#include "run/fewest_digits.h"
#include "failure.h"
#include "numeric/checked.h"

std::string PointText(StrobePoint u)
{
    std::string text = "(";
    return text + FewestDigits(u.x) + ", " + FewestDigits(u.y) + ")";
}

MapImage OrbitImage(const MapInputs& inputs, StrobePoint u, std::int32_t periods, std::int64_t firstPeriod)
{
    try {
        return ApplyPeriods(inputs, u, periods, firstPeriod);
    } catch (const RunStopped&) {
        // A stop must pass through unchanged: turned into an OrbitFailure by the handler below, it
        // would look like a failed start, which OrbitsFromStarts skips.
        throw;
    } catch (...) {
        throw OrbitFailure{"the map fails from " + PointText(u) + ": " + FailureBoxText(CurrentFailure().Message())};
    }
}

OrbitPieces PiecesAt(const MapInputs& inputs, std::vector<StrobePoint> points, std::int32_t periodsEach)
{
    OrbitPieces pieces{periodsEach, std::move(points), {}};
    // Piece j takes its forcing from its own place in the orbit: with periodsEach = 2, piece 3
    // starts at period 6.
    for (std::size_t j = 0; j < pieces.points.size(); ++j)
        pieces.images.push_back(OrbitImage(inputs, pieces.points[j], periodsEach,
                                           static_cast<std::int64_t>(j) * periodsEach));
    return pieces;
}

OrbitPieces ChainedPieces(const MapInputs& inputs, StrobePoint u, std::int32_t period)
{
    OrbitPieces pieces{1, {u}, {}};
    for (std::int32_t j = 0; j < period; ++j) {
        pieces.images.push_back(OrbitImage(inputs, pieces.points.back(), 1, j));
        // The last image is kept out of the points, so both lists hold `period` entries; GapsOf
        // compares it with u_0.
        if (j + 1 < period)
            pieces.points.push_back(pieces.images.back().point);
    }
    return pieces;
}

std::vector<Tangent<2>> JacobiansOf(const OrbitPieces& pieces)
{
    std::vector<Tangent<2>> jacobians;
    for (const MapImage& image : pieces.images)
        jacobians.push_back(image.jacobian);
    return jacobians;
}

std::vector<Gap> GapsOf(const OrbitPieces& pieces)
{
    const std::size_t n = pieces.points.size();
    std::vector<Gap> gaps;
    for (std::size_t j = 0; j < n; ++j) {
        // The index wraps, so the last image is set against u_0; a single piece is set against its
        // own start.
        const StrobePoint image = pieces.images[j].point, next = pieces.points[(j + 1) % n];
        gaps.push_back({Extended(image.x) - next.x, Extended(image.y) - next.y});
    }
    return gaps;
}

JacobianMatrix JacobianProduct(const OrbitPieces& pieces, std::size_t count)
{
    using L = Extended;
    JacobianMatrix whole{{{1, 0}, {0, 1}}};
    for (std::size_t j = 0; j < count; ++j) {
        const Tangent<2>& t = pieces.images[j].jacobian;
        const L m[2][2] = {{t[0].dx, t[1].dx}, {t[0].dy, t[1].dy}};
        // The later piece multiplies from the left, as the chain rule asks. A count of 0 leaves
        // the identity.
        whole = {{{m[0][0] * whole[0][0] + m[0][1] * whole[1][0], m[0][0] * whole[0][1] + m[0][1] * whole[1][1]},
                  {m[1][0] * whole[0][0] + m[1][1] * whole[1][0], m[1][0] * whole[0][1] + m[1][1] * whole[1][1]}}};
    }
    return whole;
}

MapImage ComposedImage(const OrbitPieces& pieces, std::size_t count)
{
    // Needs a count of at least 1. The point is the image of u_0 only as far as the gaps before
    // the last piece are closed.
    MapImage composed{pieces.images[count - 1].point, {}, 1, 0};
    for (std::size_t j = 0; j < count; ++j) {
        composed.determinant = composed.determinant * pieces.images[j].determinant;
        composed.quarterTurns += pieces.images[j].quarterTurns;
    }
    const JacobianMatrix whole = JacobianProduct(pieces, count);
    composed.jacobian = {{{RoundToDouble(whole[0][0]), RoundToDouble(whole[1][0])},
                          {RoundToDouble(whole[0][1]), RoundToDouble(whole[1][1])}}};
    return composed;
}

bool MultiplierBeyond(const MapImage& image, double bound)
{
    const Multipliers m = MultipliersOf(image.jacobian, image.determinant);
    // Squares are compared, in extended precision so that large doubles do not overflow: 600 ±
    // 800i gives 1e6, which does not pass a bound of 1e3.
    return Extended(m.re1) * m.re1 + Extended(m.im1) * m.im1 > Extended(bound) * bound;
}
