// Typesets the model equation black on white, 323 × 64, into a PNG: the
// picture the window ships (src/window/equation.png), drawn once here so
// that it is the same on every machine whatever fonts it has.
// equation-image FILE, with the DejaVu Serif faces installed.
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace {

QImage TypesetEquation()
{
    QImage image(323, 64, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);

    QFont italic("DejaVu Serif");
    italic.setStyleHint(QFont::Serif);
    italic.setPixelSize(15);
    italic.setItalic(true);
    QFont upright = italic;
    upright.setItalic(false);
    QFont small = upright;
    small.setPixelSize(10);

    const qreal baseline = 38;
    qreal x = 4;
    // Writes a run of text on the baseline (shifted by `rise`) and moves on.
    auto put = [&](const QString& text, const QFont& font, qreal rise = 0) {
        p.setFont(font);
        p.drawText(QPointF(x, baseline - rise), text);
        x += QFontMetricsF(font).horizontalAdvance(text);
    };
    // A stacked fraction: numerator over denominator, centred on a bar.
    auto fraction = [&](const std::function<void(qreal)>& top, qreal topWidth,
                        const std::function<void(qreal)>& bottom, qreal bottomWidth) {
        const qreal width = std::max(topWidth, bottomWidth) + 4;
        const qreal start = x;
        p.setPen(QPen(Qt::black, 1.2));
        p.drawLine(QPointF(start, baseline - 6), QPointF(start + width, baseline - 6));
        top(start + (width - topWidth) / 2);
        bottom(start + (width - bottomWidth) / 2);
        x = start + width + 3;
    };
    const QFontMetricsF mi(italic), ms(small);
    auto at = [&](qreal px, qreal rise, const QString& text, const QFont& font) {
        p.setFont(font);
        p.drawText(QPointF(px, baseline - rise), text);
    };

    // d²x / dt²
    const qreal dxWidth = mi.horizontalAdvance("dx") + ms.horizontalAdvance("2");
    const qreal dtWidth = mi.horizontalAdvance("dt") + ms.horizontalAdvance("2");
    fraction(
        [&](qreal px) {
            at(px, 11, "d", italic);
            at(px + mi.horizontalAdvance("d"), 19, "2", small);
            at(px + mi.horizontalAdvance("d") + ms.horizontalAdvance("2"), 11, "x", italic);
        },
        dxWidth,
        [&](qreal px) {
            at(px, -12, "dt", italic);
            at(px + mi.horizontalAdvance("dt"), -4, "2", small);
        },
        dtWidth);
    put(" \u2212 ", upright);
    put("A", italic);
    put("1", small, -4);
    put("(1 \u2212 ", upright);
    put("x", italic);
    put("2", small, 7);
    put(")\u00b7", upright);
    // dx / dt
    fraction([&](qreal px) { at(px, 11, "dx", italic); }, mi.horizontalAdvance("dx"),
             [&](qreal px) { at(px, -12, "dt", italic); }, mi.horizontalAdvance("dt"));
    put("+ ", upright);
    put("x", italic);
    put(" = ", upright);
    put("A", italic);
    put("2", small, -4);
    put("\u00b7cos(", upright);
    put("A", italic);
    put("3", small, -4);
    put("t", italic);
    put(")", upright);
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 2)
        return 2;
    // The faces from their files (fonts-dejavu-core, fonts-dejavu-extra),
    // whatever the system's font lookup would pick.
    for (const char* face : {"DejaVuSerif.ttf", "DejaVuSerif-Italic.ttf"}) {
        if (QFontDatabase::addApplicationFont(QString("/usr/share/fonts/truetype/dejavu/") + face) < 0)
            return 1;
    }
    return TypesetEquation().save(argv[1], "PNG") ? 0 : 1;
}
