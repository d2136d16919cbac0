#pragma once

#include <string>

// The seven input fields, in the names of the window's edit controls.
enum class Field { ek, ea1, ea2, ea3, eh, ex0, ey0 };

// What the window offers a run: the fields' texts as typed and the details flag.
class RunInputs {
public:
    virtual ~RunInputs() = default;
    virtual std::string FieldText(Field field) const = 0;
    virtual bool DetailsShown() const = 0;
};
