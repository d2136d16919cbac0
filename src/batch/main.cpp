// kelvora-batch: the window's Compute without a window.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "app/regional_separator.h"
#include "batch/batch_options.h"
#include "batch/batch_run.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    BatchOptions options;
    try {
        options = ParseBatchOptions(arguments);
    } catch (const UsageError& error) {
        std::cerr << "kelvora-batch: " << error.message << "\n"
                  << "Try 'kelvora-batch --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << batchUsage;
        return 0;
    }
    if (options.version) {
        std::cout << "kelvora-batch " KELVORA_VERSION "\n";
        return 0;
    }

    // The last line of stderr belongs to the failure text; Qt's own chatter
    // (about runtime folders and the like) would get in its way.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg || type == QtCriticalMsg)
            std::cerr << message.toStdString() << "\n";
    });

    // The pictures need fonts, not a display: the offscreen platform gives them.
    int qtArgc = 3;
    char platformOption[] = "-platform";
    char platformName[] = "offscreen";
    char* qtArgv[] = {argv[0], platformOption, platformName, nullptr};
    QGuiApplication application(qtArgc, qtArgv);

    const std::string separator = options.separator.value_or(RegionalDecimalSeparator());
    return RunBatch(options, separator);
}
