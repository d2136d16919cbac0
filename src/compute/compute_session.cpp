/*
 * Runs one Compute on given field texts and keeps a failure as text, to be read after Run through
 * Failure() or ExitCode().
 */
#include "compute/compute_session.h"

#include <utility>

#include "failure.h"
#include "run/field_defaults.h"

GivenFields::GivenFields(std::map<Field, std::string> texts, bool details, std::string separator)
    : texts_(std::move(texts)), details_(details), separator_(std::move(separator))
{
}

std::string GivenFields::FieldText(Field field) const
{
    // A field given as empty text is found too, so it stays empty.
    if (const auto given = texts_.find(field); given != texts_.end())
        return given->second;
    return DefaultFieldText(field, separator_);
}

bool GivenFields::DetailsShown() const
{
    return details_;
}

void ComputeSession::Run(const GivenFields& inputs, ListingSink& listing, const MemoryProbe& memory,
                         const std::function<void(const RunResult&)>& onSeries)
{
    // Without this, an earlier failure would outlive a later successful run.
    failure_.reset();
    try {
        ComputeAndDraw(inputs, listing, inputs.Separator(), timePlot, phasePortrait, memory, onSeries);
    } catch (const ListingStopped&) {
        // Must precede the catch-all, which would record it as a failed Compute.
        throw;
    } catch (...) {
        failure_ = FailureBoxText(CurrentFailure().Message());
    }
}
