#pragma once
// The window's pictures, drawn in code: three button glyphs and the equation.

#include <QIcon>
#include <QImage>

QIcon CheckMarkGlyph();     // green check mark, 18 × 18
QIcon QuestionMarkGlyph();  // teal question mark, 18 × 18
QIcon OpenDoorGlyph();      // open door with a green sign above it, 18 × 18

// The model equation typeset black on white, 323 × 64.
QImage EquationImage();
