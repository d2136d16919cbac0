/*
 * Answers a run's questions straight from the main window's widgets at the moment of the call and
 * keeps no copy, so an edit between two calls shows in the second.
 */
#include "window/window_inputs.h"

#include "window/Umain.h"

std::string WindowInputs::FieldText(Field field) const
{
    const QLineEdit* edit = nullptr;
    switch (field) {
    case Field::ek: edit = window_.ek; break;
    case Field::ea1: edit = window_.ea1; break;
    case Field::ea2: edit = window_.ea2; break;
    case Field::ea3: edit = window_.ea3; break;
    case Field::eh: edit = window_.eh; break;
    case Field::ex0: edit = window_.ex0; break;
    case Field::ey0: edit = window_.ey0; break;
    }
    return edit->text().toStdString();
}

bool WindowInputs::DetailsShown() const
{
    return window_.cdat->isChecked();
}
