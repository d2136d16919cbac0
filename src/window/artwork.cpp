/*
 * Loads the window's pictures from Qt resources on every call; the button glyphs share one helper
 * that derives the disabled look from the normal picture.
 */
#include "window/artwork.h"

#include <QPixmap>

namespace {

// A shipped glyph (drawn once by tools/glyph-images), with a grey version of
// it for the disabled state.
QIcon Glyph(const QString& resource)
{
    // 32 bits per pixel, so that the scan lines below can be read as QRgb.
    const QImage image = QImage(resource).convertToFormat(QImage::Format_ARGB32);
    QImage grey = image;
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Squeezes the greys into the light half: black 0 becomes 128, white 255 becomes 128 +
            // 127 = 255.
            const int level = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
    return icon;
}

}  // namespace

QIcon CheckMarkGlyph()
{
    return Glyph(":/window/glyph-check.png");
}

QIcon QuestionMarkGlyph()
{
    return Glyph(":/window/glyph-question.png");
}

QIcon OpenDoorGlyph()
{
    return Glyph(":/window/glyph-door.png");
}

QImage EquationImage()
{
    return QImage(":/window/equation.png").convertToFormat(QImage::Format_RGB888);
}
