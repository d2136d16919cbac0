// kelvora-batch: the window's Compute without a window.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "batch/batch_options.h"
#include "batch/batch_output.h"
#include "batch/batch_run.h"
#include "compute/help_text.h"
#include "failure.h"
#include "platform/output_files.h"
#include "platform/standard_descriptors.h"
#include "platform/start_memory.h"
#include "platform/vector_state.h"
#include "platform/qt/regional_separator.h"
#include "tool_options/tool_output.h"
#include "version_text.h"

namespace {

// Before any library's start-up code runs (the C++ library's, Qt's static
// objects, then its platform plugin), which aborts when it cannot allocate:
// the tool needs some 4 MiB of address space beyond what is mapped when it
// is loaded, and asks for twice that.
KELVORA_END_UNLESS_THE_START_FITS(std::uint64_t{8} << 20, exitComputeFailed);

constexpr char tool[] = "kelvora-batch";

int Run(int argc, char** argv, BatchReport& report)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    BatchOptions options;
    try {
        options = ParseBatchOptions(arguments);
        CheckDistinctOutputs(options);
    } catch (const UsageError& error) {
        return SayUsageError(tool, error);
    }
    if (options.help)
        return PrintToStandardOutput(tool, BatchUsage(HelpSeparator(arguments, RegionalDecimalSeparator())));
    if (options.version)
        return PrintToStandardOutput(tool, VersionText("kelvora-batch", MpiLine::none));

    // The last line of stderr belongs to the failure text; Qt's own chatter
    // (about runtime folders and the like) would get in its way.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg || type == QtCriticalMsg)
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });

    // The pictures need fonts, not a display: the offscreen platform gives them.
    // The application object is kept to the end of the process: taking it
    // down reads the whole font configuration even when no font was used,
    // and fontconfig crashes doing so when memory is short.
    static int qtArgc = 3;
    static char platformOption[] = "-platform";
    static char platformName[] = "offscreen";
    static char* qtArgv[] = {argv[0], platformOption, platformName, nullptr};
    [[maybe_unused]] static QGuiApplication* const application = new QGuiApplication(qtArgc, qtArgv);
    ClearUpperVectorState();

    const std::string separator = options.separator.value_or(RegionalDecimalSeparator());
    report = RunBatch(options, separator);
    return report.exitCode;
}

}  // namespace

int main(int argc, char** argv)
{
    KeepStandardDescriptorsTaken();
    FailWritesPastTheSizeLimit();
    // Memory can run out anywhere, before the Compute as well; whatever
    // escapes is told as the window would tell it.
    BatchReport report;
    int exitCode = exitSuccess;
    try {
        exitCode = Run(argc, argv, report);
    } catch (...) {
        report.Failure(FailureBoxText(CurrentFailure().Message()));
        exitCode = exitComputeFailed;
    }
    report.Print();
    return exitCode;
}
