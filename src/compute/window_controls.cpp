/*
 * Holds the window's layout as constant rows, one per control, to be walked from the first with
 * windowControlCount as the bound. A big label is tied to its field by text alone: its buddy
 * repeats the name of the field's row, such as "ey0", so the two must change together. Row order
 * is creation order, while focus follows tabIndex, which runs from 0 (bOk), 1 (bclose) and 2
 * (mmemo) to 11 (cdat) without a gap.
 */
#include "compute/window_controls.h"

namespace {
// This is the same value as the real field ek, so a row's kind has to be checked before its field
// is used: comparing with Field::ek alone would also match labels, pictures and buttons.
constexpr Field none = Field::ek;  // the field of a control that is no field
}  // namespace

// Sizes at 96 pixels per inch. Labels size themselves to their text; their
// sizes here are the designer's.
const WindowControl windowControls[] = {
    {"Bevel1", ControlKind::bevel, 472, 496, 313, 41, "", none, "", "", -1, "", false},
    {"iimg", ControlKind::picture, 8, 8, 385, 281, "", none, "", "", -1, "", false},
    {"iimg2", ControlKind::picture, 400, 8, 489, 401, "", none, "", "", -1, "", false},
    {"mmemo", ControlKind::listing, 16, 296, 193, 257, "", none, "", "", 2, "", false},
    {"Label9", ControlKind::bigLabel, 232, 293, 41, 24, "x0 = ", none, "ex0", "", -1, "", false},
    {"ex0", ControlKind::field, 288, 296, 89, 21, "", Field::ex0, "", "", 9, "", false},
    {"Label10", ControlKind::bigLabel, 232, 317, 40, 24, "y0 = ", none, "ey0", "", -1, "", false},
    {"ey0", ControlKind::field, 288, 320, 89, 21, "", Field::ey0, "", "", 10, "", false},
    {"Label1", ControlKind::bigLabel, 232, 349, 32, 24, "h = ", none, "eh", "", -1, "", false},
    {"eh", ControlKind::field, 288, 352, 89, 21, "", Field::eh, "", "Point of step", 3, "", false},
    {"Label2", ControlKind::bigLabel, 232, 373, 30, 24, "k = ", none, "ek", "", -1, "", false},
    {"ek", ControlKind::field, 288, 376, 89, 21, "", Field::ek, "", "Quantity of steps", 4, "", false},
    {"Label3", ControlKind::bigLabel, 224, 406, 44, 24, "A1 = ", none, "ea1", "", -1, "", false},
    {"ea1", ControlKind::field, 288, 408, 89, 21, "", Field::ea1, "", "", 5, "", false},
    {"Label4", ControlKind::bigLabel, 224, 430, 44, 24, "A2 = ", none, "ea2", "", -1, "", false},
    {"ea2", ControlKind::field, 288, 432, 89, 21, "", Field::ea2, "", "", 6, "", false},
    {"Label5", ControlKind::bigLabel, 224, 454, 44, 24, "A3 = ", none, "ea3", "", -1, "", false},
    {"ea3", ControlKind::field, 288, 456, 89, 21, "", Field::ea3, "", "", 7, "", false},
    {"cdat", ControlKind::checkBox, 264, 488, 137, 17, "Показывать детали", none, "", "", 11, "", false},
    {"Label6", ControlKind::label, 240, 520, 118, 13, "( Ограничение:  A2>=0 )", none, "", "", -1, "", false},
    {"Label7", ControlKind::label, 224, 538, 157, 13, "( Ограничение:  0.1<= A3 <=10 )", none, "", "", -1, "",
     false},
    {"Image1", ControlKind::equation, 472, 424, 313, 57, "", none, "", "", -1, "", false},
    {"bOk", ControlKind::button, 480, 504, 91, 25, "&Вычислить", none, "", "", 0, "glyph-check", true},
    {"bhelp", ControlKind::button, 576, 504, 105, 25, "&О программе", none, "", "", 8, "glyph-question", false},
    {"bclose", ControlKind::button, 686, 504, 91, 25, "&Закрыть", none, "", "", 1, "glyph-door", false},
};

// Worked out here because the header declares the array without a size, so sizeof cannot be
// applied to it elsewhere. It follows the table when a row is added or removed.
const std::size_t windowControlCount = sizeof windowControls / sizeof windowControls[0];
