// Draws the window's three button glyphs, 18 × 18 on a transparent
// background, into PNGs: the pictures the window and the page ship
// (src/window/glyph-*.png), drawn once here so that they are the same
// everywhere. glyph-images FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

constexpr int glyphSize = 18;

QImage Glyph(const std::function<void(QPainter&)>& draw)
{
    QImage image(glyphSize, glyphSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

QImage CheckMarkGlyph()
{
    return Glyph([](QPainter& p) {
        QPainterPath tick;
        tick.moveTo(2.5, 9.5);
        tick.lineTo(7, 14.5);
        tick.lineTo(15.5, 3.5);
        p.setPen(QPen(QColor(0, 100, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.setPen(QPen(QColor(0, 190, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    });
}

QImage QuestionMarkGlyph()
{
    return Glyph([](QPainter& p) {
        const QColor teal(0, 128, 128);
        QPainterPath hook;
        hook.moveTo(5, 6);
        hook.cubicTo(5, 1.5, 13, 1.5, 13, 6);
        hook.cubicTo(13, 8.5, 9, 9, 9, 12);
        p.setPen(QPen(teal, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(teal);
        p.drawEllipse(QPointF(9, 15.5), 1.6, 1.6);
    });
}

QImage OpenDoorGlyph()
{
    return Glyph([](QPainter& p) {
        // The sign above the door.
        p.setPen(QPen(QColor(0, 90, 0), 1));
        p.setBrush(QColor(0, 170, 0));
        p.drawRect(QRectF(4.5, 0.5, 9, 3));
        // The door frame, with the dark opening behind the door.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(4.5, 5.5, 9, 12));
        // The door leaf, swung open towards the viewer.
        QPolygonF leaf;
        leaf << QPointF(4.5, 5.5) << QPointF(10, 7.5) << QPointF(10, 17.5) << QPointF(4.5, 17.5);
        p.setBrush(QColor(150, 90, 40));
        p.drawPolygon(leaf);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 200, 60));
        p.drawEllipse(QPointF(8.7, 12.5), 0.8, 0.8);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: glyph-images FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool saved = CheckMarkGlyph().save(folder + "/glyph-check.png") &&
                       QuestionMarkGlyph().save(folder + "/glyph-question.png") &&
                       OpenDoorGlyph().save(folder + "/glyph-door.png");
    return saved ? 0 : 1;
}
