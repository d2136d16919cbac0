/*
 * Forms the listing's lines and hands them to the sink one by one, so the order of calls here is
 * the order of the listing. Point lines go through IndexLine, with X and Y taken from XY and the
 * time from XT; the summary lines carry fixed labels instead.
 */
#include "run/listing_lines.h"

#include <charconv>

#include "run/number_text.h"

namespace {
constexpr std::string_view xLabel = "X[ ";
constexpr std::string_view yLabel = "Y[ ";
// Each label opens the bracket that IndexLine closes: index 3 and value 0.3 with a comma give "t
// [ 3 ]= 0,3".
constexpr std::string_view tLabel = "t  [ ";
constexpr std::string_view separatorLine = " ";
}  // namespace

std::string IndexLine(std::string_view label, std::int32_t n, double value,
                      std::string_view separator)
{
    // Room for the longest line, so that it is built in one allocation.
    std::string line;
    line.reserve(64);
    line += label;
    // A 32-bit index takes at most 11 characters, sign included.
    char index[16];
    line.append(index, std::to_chars(index, index + sizeof index, n).ptr);
    line += " ]= ";
    AppendNumber(line, value, separator);
    return line;
}

void AppendInitialBlock(ListingSink& listing, const SamplePoint* XT, const SamplePoint* XY,
                        std::string_view separator)
{
    listing.AppendLine(IndexLine(xLabel, 0, XY[0].X, separator));
    listing.AppendLine(IndexLine(tLabel, 0, XT[0].T, separator));
    listing.AppendLine(std::string(separatorLine));
}

void AppendPointBlock(ListingSink& listing, std::int32_t n, const SamplePoint* XT,
                      const SamplePoint* XY, std::string_view separator)
{
    listing.AppendLine(IndexLine(xLabel, n, XY[n].X, separator));
    listing.AppendLine(IndexLine(yLabel, n, XY[n].Y, separator));
    listing.AppendLine(IndexLine(tLabel, n, XT[n].T, separator));
    listing.AppendLine(std::string(separatorLine));
}

void AppendSummaryBlock(ListingSink& listing, const ExtremeValues& extremes,
                        std::string_view separator)
{
    listing.AppendLine("Max( XT[i].X )= " + FormatNumber(extremes.maxX, separator));
    listing.AppendLine("Min ( XT[i].X )= " + FormatNumber(extremes.minX, separator));
    // A truly empty line parts the X pair from the Y pair, unlike the single blank that ends a
    // point block.
    listing.AppendLine("");
    listing.AppendLine("Max( XY[i].Y )= " + FormatNumber(extremes.maxY, separator));
    listing.AppendLine("Min ( XY[i].Y )= " + FormatNumber(extremes.minY, separator));
}
