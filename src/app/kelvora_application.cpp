#include "app/kelvora_application.h"

#include <QEvent>

#include "platform/qt/regional_separator.h"
#include "window/show_failure.h"

KelvoraApplication::KelvoraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KelvoraApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

bool KelvoraApplication::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        RefreshDecimalSeparator();
    return QApplication::event(event);
}
