#include "window/artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

constexpr int glyphSize = 18;

// An 18 × 18 glyph with a transparent background, and its grey version for
// the disabled state.
QIcon Glyph(const std::function<void(QPainter&)>& draw)
{
    QImage image(glyphSize, glyphSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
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

QIcon QuestionMarkGlyph()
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

QIcon OpenDoorGlyph()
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

QImage EquationImage()
{
    return QImage(":/window/equation.png").convertToFormat(QImage::Format_RGB888);
}
