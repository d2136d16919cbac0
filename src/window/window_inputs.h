#pragma once

#include "run/run_inputs.h"

class TfMain;

// The fields' texts and the check box, as a run reads them.
class WindowInputs : public RunInputs {
public:
    explicit WindowInputs(const TfMain& window) : window_(window) {}
    std::string FieldText(Field field) const override;
    bool DetailsShown() const override;

private:
    const TfMain& window_;
};
