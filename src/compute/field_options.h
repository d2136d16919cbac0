#pragma once
// The command-line tools' names for the window's fields, with what each holds.

#include "run/run_inputs.h"

struct FieldOption {
    const char* option;
    Field field;
    const char* role;
};

inline constexpr FieldOption fieldOptions[] = {
    {"--x0", Field::ex0, "initial displacement"}, {"--y0", Field::ey0, "initial velocity"},
    {"--h", Field::eh, "step size"},              {"--k", Field::ek, "number of points"},
    {"--a1", Field::ea1, "nonlinear damping A1"}, {"--a2", Field::ea2, "forcing amplitude A2"},
    {"--a3", Field::ea3, "forcing frequency A3"},
};

// The option that gives `field`'s text.
inline const char* OptionOf(Field field)
{
    for (const FieldOption& option : fieldOptions)
        if (option.field == field)
            return option.option;
    return "";
}
