// Renders a window into a PNG, for the README: the main window after a
// Compute with the default inputs (window-screenshot FILE [--details]), or
// the explorer's after an orbit diagram at A1 = 3, A2 = 5 with one run shown
// (window-screenshot FILE --explorer).
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstring>

#include "explorer/explorer_window.h"
#include "explorer/picture_view.h"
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

int Explorer(const char* file)
{
    ExplorerWindow window;
    if (!EveryControlHasItsFace(window))
        return 1;
    window.findChild<QLineEdit*>("ea1")->setText("3");
    window.findChild<QLineEdit*>("ea2")->setText("5");
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QString::fromUtf8("&Вычислить"))
            button->click();
    if (!QTest::qWaitFor([&] { return !window.Running(); }, 120000))
        return 1;
    // A run near the middle of the diagram, A3 = 1.75: the first dot (black
    // between white, not the frame's line) of the first column there that
    // has one.
    const QImage& picture = window.PictureOfSweep().Image();
    const auto black = [&](int x, int y) { return picture.pixel(x, y) == qRgb(0, 0, 0); };
    bool clicked = false;
    for (int column = picture.width() / 2; column + 1 < picture.width() && !clicked; ++column)
        for (int y = 0; y < picture.height() && !clicked; ++y)
            if (black(column, y) && !black(column - 1, y) && !black(column + 1, y)) {
                QTest::mouseClick(&window.PictureOfSweep(), Qt::LeftButton, {}, QPoint(column, y));
                clicked = true;
            }
    if (!QTest::qWaitFor([&] { return !window.ShowingRun(); }, 120000))
        return 1;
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
        return Explorer(argv[1]);
    return MainWindow(argv[1], argc > 2);
}
