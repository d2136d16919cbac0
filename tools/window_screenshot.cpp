// Renders the window after a Compute with the default inputs into a PNG, for
// the README: window-screenshot FILE [--details].
#include <QApplication>
#include <QPixmap>
#include <QTest>

#include "window/Umain.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    TfMain window;
    window.decimalSeparator = std::string(",");
    window.cdat->setChecked(argc > 2);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.bOk->click();
    QTest::qWait(200);
    return window.grab().save(argv[1]) ? 0 : 1;
}
