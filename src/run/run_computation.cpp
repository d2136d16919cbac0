/*
 * Turns the field texts into one finished run: parameters are parsed, both series reserved, point
 * 0 set, the later points integrated and the extreme values searched. Listing lines go out from
 * the integration's callback while the run is still computing. The series must be reserved before
 * point 0 is stored, and k must be known before that.
 */
#include "run/run_computation.h"

#include <cstdint>
#include <limits>

#include "failure.h"
#include "platform/processors.h"
#include "model/integrate.h"
#include "numeric/checked.h"
#include "run/listing_lines.h"
#include "run/number_text.h"
#include "run/series_memory.h"

namespace {

double ReadField(const RunInputs& inputs, Field field, std::string_view separator)
{
    return ReadFieldValue(inputs.FieldText(field), separator);
}

// k is the number read, truncated toward zero. Beyond the 64-bit range that is
// the invalid operation; a count below 1 or beyond the 32-bit range cannot be
// reserved as a series and is reported before anything else happens.
std::int32_t ReadPointCount(const RunInputs& inputs, std::string_view separator)
{
    const std::string text = inputs.FieldText(Field::ek);
    // Truncated from the extended value, since rounding to double first could lift a number just
    // below an integer up to it. 1000.9 gives 1000; 0.5 gives 0 and is rejected below.
    const std::int64_t k = TruncateToInt64(ReadNumber(text, separator));
    if (k < 1 || k > std::numeric_limits<std::int32_t>::max())
        throw EConvertError("'" + text + "' is not a valid number of points");
    return static_cast<std::int32_t>(k);
}

}  // namespace

RunResult RunComputation(const RunInputs& inputs, ListingSink& listing, std::string_view separator,
                         const MemoryProbe& memory)
{
    RunResult result;
    OscillatorParams& params = result.params;
    params.k = ReadPointCount(inputs, separator);
    params.A1 = ReadField(inputs, Field::ea1, separator);
    params.A2 = ReadField(inputs, Field::ea2, separator);
    params.A3 = ReadField(inputs, Field::ea3, separator);
    params.h = ReadField(inputs, Field::eh, separator);

    ReserveSeries(params.k, result.XT, result.XY, result.seriesPages, memory);
    SamplePoint* XT = result.XT.get();
    SamplePoint* XY = result.XY.get();

    XT[0].X = ReadField(inputs, Field::ex0, separator);
    XT[0].T = 0.0;
    XY[0].X = ReadField(inputs, Field::ex0, separator);
    XY[0].Y = ReadField(inputs, Field::ey0, separator);
    params.x0 = XY[0].X;
    params.y0 = XY[0].Y;

    if (inputs.DetailsShown())
        AppendInitialBlock(listing, XT, XY, separator);

    const std::int32_t last = params.k - 1;
    Integrate(
        params, XT, XY,
        [&](std::int32_t n) {
            // Asked again at each point, so a changed answer takes effect during the run.
            if (inputs.DetailsShown())
                AppendPointBlock(listing, n, XT, XY, separator);
            // Lists the last point even with details hidden; with them shown, its block appears
            // twice.
            if (n == last)
                AppendPointBlock(listing, n, XT, XY, separator);
            // True when the low 16 bits are zero, as at 65536 and 131072.
            if ((n & 0xFFFF) == 0)
                listing.Computing();
        },
        AvailableProcessors() > 1);

    result.extremes = FindExtremes(XT, XY, params.k);
    if (inputs.DetailsShown())
        AppendSummaryBlock(listing, result.extremes, separator);
    return result;
}
