#pragma once
// The window's controls, one table for every front end that shows the
// window: the desktop window builds itself from it, and the page is
// generated from it, so neither types a position, a size, a caption, an
// accelerator or the tab order again.

#include <cstddef>

#include "run/run_inputs.h"

enum class ControlKind {
    picture,   // a plot picture; a click copies it
    listing,   // the multi-line listing box
    bigLabel,  // a label in the big face, naming the field `buddy`
    label,     // a label in the window's face
    field,     // an edit field, holding its field's default text at start
    checkBox,
    equation,  // the fixed picture of the equation, scaled to the control
    bevel,     // the sunken frame around the buttons
    button,    // a push button with a glyph; "&" marks its accelerator
};

struct WindowControl {
    const char* name;
    ControlKind kind;
    int left, top, width, height;
    const char* text;         // caption or label text; a field's comes from `field`
    Field field;              // fields only
    const char* buddy;        // big labels: the field they name
    const char* toolTip;      // "" when none
    int tabIndex;             // -1 when the control takes no focus by Tab
    const char* glyph;        // buttons: the name of their glyph's picture
    bool isDefault;           // the window's default button
};

// In the order the window creates them: where two overlap, the one below
// comes first (the bevel under the buttons).
extern const WindowControl windowControls[];
extern const std::size_t windowControlCount;

// The window's caption.
inline constexpr const char* windowCaption =
    "Программа для изучения работы модернизированного генератора Ван-дер-Поля";

// The window's client area.
inline constexpr int windowClientWidth = 894;
inline constexpr int windowClientHeight = 561;
