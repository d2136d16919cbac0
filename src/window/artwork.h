#pragma once
// The window's pictures: three button glyphs drawn in code, and the equation,
// a fixed picture that tools/equation-image typeset once.

#include <QIcon>
#include <QImage>

QIcon CheckMarkGlyph();     // green check mark, 18 × 18
QIcon QuestionMarkGlyph();  // teal question mark, 18 × 18
QIcon OpenDoorGlyph();      // open door with a green sign above it, 18 × 18

// The model equation typeset black on white, 323 × 64, the same on every
// machine whatever fonts it has.
QImage EquationImage();
