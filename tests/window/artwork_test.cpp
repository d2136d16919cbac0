// The window's artwork is the same on every machine: run with a font
// configuration that finds no fonts at all.
#include <gtest/gtest.h>

#include <QImage>

#include "window/artwork.h"

TEST(Artwork, TheEquationIsTheShippedPictureWhateverTheFonts)
{
    const QImage shipped = QImage(KELVORA_EQUATION_PNG).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(shipped.size(), QSize(323, 64));
    EXPECT_EQ(EquationImage(), shipped);
}
