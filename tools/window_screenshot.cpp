// Renders a window into a PNG, for the README: the main window after a
// Compute with the default inputs (window-screenshot FILE [--details]), or
// the explorer's after the orbit diagram it starts with, one run shown
// (window-screenshot FILE --explorer), or a locked run's orbit followed
// (window-screenshot FILE --explorer-orbit).
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPixmap>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <optional>
#include <cstring>

#include "explorer_window/explorer_window.h"
#include "explorer_window/picture_view.h"
#include "window/Umain.h"

namespace {

// Where no proportional face with Cyrillic letters is installed, Qt
// substitutes a monospace face or draws boxes: such a picture shows what no
// user sees.
bool EveryControlHasItsFace(const QWidget& window)
{
    const QString letters = QString::fromUtf8("Вычислить О программе Закрыть Показывать детали x0 = 0,01");
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QFontInfo face(control->font());
        const QFontMetrics metrics(control->font());
        bool drawable = !face.fixedPitch();
        for (const QChar letter : letters)
            drawable = drawable && metrics.inFont(letter);
        if (!drawable) {
            std::fprintf(stderr, "window-screenshot: %s has no proportional face with Cyrillic letters (it "
                                 "would get %s); install one (fonts-dejavu-core)\n",
                         qPrintable(control->objectName().isEmpty() ? control->metaObject()->className() : control->objectName()),
                         qPrintable(face.family()));
            return false;
        }
    }
    return true;
}

int MainWindow(const char* file, bool details)
{
    TfMain window;
    if (!EveryControlHasItsFace(window))
        return 1;
    window.decimalSeparator = std::string(",");
    window.cdat->setChecked(details);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.bOk->click();
    QTest::qWait(200);
    return window.grab().save(file) ? 0 : 1;
}

// The first dot of the first column from A3 = `from` on that has one alone.
std::optional<QPoint> DotFrom(const QImage& picture, double from)
{
    const auto black = [&](int x, int y) { return picture.pixel(x, y) == qRgb(0, 0, 0); };
    for (int column = 90 + static_cast<int>((from - 1.5) / 0.5 * 689); column + 1 < picture.width(); ++column)
        for (int y = 25; y < picture.height() - 45; ++y)
            if (black(column, y) && !black(column - 1, y) && !black(column + 1, y))
                return QPoint(column, y);
    return std::nullopt;
}

int Explorer(const char* file, bool followOrbit)
{
    ExplorerWindow window;
    if (!EveryControlHasItsFace(window))
        return 1;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // The inputs it starts with: the orbit diagram at A1 = 3, A2 = 5.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QString::fromUtf8("&Вычислить"))
            button->click();
    if (!QTest::qWaitFor([&] { return !window.Running(); }, 120000))
        return 1;
    // A quasi-periodic run, A3 ≈ 1.773 (its points fill a closed curve),
    // clicked and pointed at; or the locked run at A3 ≈ 1.6, its orbit
    // followed.
    const std::optional<QPoint> dot = DotFrom(window.PictureOfSweep().Image(), followOrbit ? 1.6 : 1.773);
    if (!dot)
        return 1;
    QTest::mouseClick(&window.PictureOfSweep(), Qt::LeftButton, {}, *dot);
    QMouseEvent move(QEvent::MouseMove, QPointF(*dot), window.PictureOfSweep().mapToGlobal(QPointF(*dot)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window.PictureOfSweep(), &move);
    if (!QTest::qWaitFor([&] { return !window.ShowingRun(); }, 120000))
        return 1;
    if (followOrbit) {
        window.findChild<QPushButton*>("followOrbit")->click();
        if (!QTest::qWaitFor([&] { return !window.Continuing(); }, 120000))
            return 1;
    }
    QTest::qWait(200);
    return window.grab().save(file) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    if (argc > 2 && std::strcmp(argv[2], "--explorer") == 0)
        return Explorer(argv[1], false);
    if (argc > 2 && std::strcmp(argv[2], "--explorer-orbit") == 0)
        return Explorer(argv[1], true);
    return MainWindow(argv[1], argc > 2);
}
