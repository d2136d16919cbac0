// Renders the window after a Compute with the default inputs into a PNG, for
// the README: window-screenshot FILE [--details].
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <cstdio>

#include "window/Umain.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    TfMain window;
    // Where no proportional face with Cyrillic letters is installed, Qt
    // substitutes a monospace face or draws boxes: such a picture shows what
    // no user sees.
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
            return 1;
        }
    }
    window.decimalSeparator = std::string(",");
    window.cdat->setChecked(argc > 2);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.bOk->click();
    QTest::qWait(200);
    return window.grab().save(argv[1]) ? 0 : 1;
}
