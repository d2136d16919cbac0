#pragma once
// A run's inputs and listing without a window.

#include <map>
#include <string>
#include <vector>

#include "run/field_defaults.h"
#include "run/listing_sink.h"
#include "run/run_inputs.h"

class FakeInputs : public RunInputs {
public:
    FakeInputs()
    {
        for (Field f : {Field::ek, Field::ea1, Field::ea2, Field::ea3, Field::eh, Field::ex0, Field::ey0})
            texts[f] = DefaultFieldText(f);
    }
    std::string FieldText(Field field) const override { return texts.at(field); }
    bool DetailsShown() const override
    {
        if (asked < detailsAnswers.size())
            return detailsAnswers[asked++];
        return details;
    }
    std::map<Field, std::string> texts;
    bool details = false;
    // The answers to the first questions about the details, before `details`.
    std::vector<bool> detailsAnswers;
    mutable std::size_t asked = 0;
};

class Lines : public ListingSink {
public:
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};
