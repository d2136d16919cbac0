// The program entry: floating-point environment, application object, main
// window, message loop. The exit code is always 0.

#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>

#include <cstdint>

#include "app/application_title.h"
#include "platform/floating_point_environment.h"
#include "platform/qt/toolkit_threads.h"
#include "platform/start_memory.h"
#include "platform/thread_room.h"
#include "platform/vector_state.h"
#include "app/kelvora_application.h"
#include "app/qt_translations.h"
#include "window/Umain.h"

#include "app/kelvora_icon.xpm"

namespace {

// Before any library's start-up code runs (Qt's static objects, its
// platform plugin, the threads it starts for the X connection, D-Bus and
// accessibility), which aborts, or waits for ever for a thread it could not
// start, when address space runs short: the window needs some 50 MiB beyond
// what is mapped when it is loaded. Below that it ends at once, saying why on
// stderr; no failure box can be shown without the toolkit.
KELVORA_END_UNLESS_THE_START_FITS(std::uint64_t{56} << 20, 0);

// The toolkit's threads beside the first (its X connection's, D-Bus's, the
// one it paints on), which it waits for for ever where they cannot start.
KELVORA_END_UNLESS_THE_THREADS_START("kelvora", 3, 0);

// Tool tips show after the pointer has rested for 500 ms.
class ToolTipTiming : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

int main(int, char** argv)
{
    SetFloatingPointEnvironment();
    // The program takes no arguments: Qt sees only the program's own name.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    KelvoraApplication application(qtArgc, qtArgv);
    // What the window may start: the thread a Compute's forcing is worked
    // out on.
    KeepTheToolkitsThread("kelvora", 1, 0);
    application.setApplicationName(ApplicationTitle(QCoreApplication::applicationFilePath()));
    application.setWindowIcon(QIcon(QPixmap(kelvora_icon_xpm)));
    application.setStyle(new ToolTipTiming);
    InstallQtTranslations(application);
    ClearUpperVectorState();

    application.guard.Run([&] {
        fMain = new TfMain;
        fMain->setAttribute(Qt::WA_DeleteOnClose);
        fMain->show();
        application.exec();
    });
    return 0;
}
