#pragma once
// The window's pictures, all fixed and shipped: three button glyphs that
// tools/glyph-images drew once, and the equation that tools/equation-image
// typeset once.

#include <QIcon>
#include <QImage>

QIcon CheckMarkGlyph();     // green check mark, 18 × 18
QIcon QuestionMarkGlyph();  // teal question mark, 18 × 18
QIcon OpenDoorGlyph();      // open door with a green sign above it, 18 × 18

// The model equation typeset black on white, 323 × 64, the same on every
// machine whatever fonts it has.
QImage EquationImage();
