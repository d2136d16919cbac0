/*
 * Appends a sweep's results to the caller's string as CSV rows, one for a recorded point or one
 * for a run. A value that is absent leaves its column empty but keeps its comma, so the columns
 * stay in step with the header.
 */
#include "explore/sweep_csv.h"

#include "explore/exponents.h"
#include "run/number_text.h"

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        // The text a,"b" comes out as "a,""b""".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

namespace {

std::string Values(const SweepResult& result)
{
    // With one varied input v2 is empty, and the row goes on after v1 and two commas.
    return SeventeenDigits(result.point.v1) + ',' + (result.point.v2 ? SeventeenDigits(*result.point.v2) : "");
}

const char* ClassName(RunClass::Kind kind)
{
    switch (kind) {
    case RunClass::Kind::periodic:
        return "periodic";
    case RunClass::Kind::notPeriodic:
        return "not periodic";
    case RunClass::Kind::converging:
        return "converging";
    case RunClass::Kind::failed:
        break;
    }
    return "failed";
}

}  // namespace

void AppendPointRows(std::string& text, const SweepResult& result)
{
    // Worked out once, as the same values stand at the head of each of the run's rows; a run
    // without points adds no row.
    const std::string values = Values(result);
    std::size_t j = 0;
    for (const StrobePoint& p : result.run.points)
        text += values + ',' + std::to_string(++j) + ',' + SeventeenDigits(p.x) + ',' + SeventeenDigits(p.y) + '\n';
}

void AppendRunRow(std::string& text, const SweepResult& result)
{
    text += Values(result) + ',' + (result.run.h ? SeventeenDigits(*result.run.h) : "") + ',' + ClassName(result.runClass.kind) + ',';
    if (HasPeriod(result.runClass))
        text += std::to_string(result.runClass.period);
    text += ',';
    if (result.run.lyapunov)
        text += SeventeenDigits(*result.run.lyapunov);
    text += ',' + CsvField(result.run.failure.value_or("")) + ',';
    if (result.rotation.number)
        text += SeventeenDigits(*result.rotation.number);
    text += ',';
    if (result.rotation.turns)
        text += std::to_string(*result.rotation.turns);
    text += ',';
    if (result.run.lyapunov2)
        text += SeventeenDigits(*result.run.lyapunov2);
    text += ',';
    // Three outcomes: 1, 0, or an empty column where ExponentsResolved has no answer for the run.
    if (const std::optional<bool> resolved = ExponentsResolved(result.run))
        text += *resolved ? '1' : '0';
    text += ',';
    if (result.rotation.winding)
        text += SeventeenDigits(*result.rotation.winding);
    text += ',';
    if (result.runClass.factor)
        text += SeventeenDigits(*result.runClass.factor);
    text += '\n';
}
