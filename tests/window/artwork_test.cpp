// The window's artwork is the same on every machine: run with a font
// configuration that finds no fonts at all.
#include <gtest/gtest.h>

#include <QImage>

#include "window/Umain.h"

// What the shown window has where the equation stands: the shipped picture,
// scaled into the control as a label scales its contents, whatever fonts
// there are.
TEST(Artwork, TheWindowShowsTheShippedEquationWhateverTheFonts)
{
    TfMain window;
    window.show();
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(472, 424, 313, 57);
    const QImage shipped(KELVORA_EQUATION_PNG);
    ASSERT_EQ(shipped.size(), QSize(323, 64));
    EXPECT_EQ(shown, shipped.scaled(313, 57, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32));
    // Ink, not a blank control: the equation's strokes are dark.
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            dark += qGray(shown.pixel(x, y)) < 96;
    EXPECT_GT(dark, 200);
}
