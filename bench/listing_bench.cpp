// The detailed listing in the window's listing box: the whole Compute as the
// window runs it, for k = 10^5 and 10^6 points (400,008 and 4,000,008 lines),
// against the same run appending each line with the widget's own per-line
// append; and the keys a user presses in a box of 4,000,008 lines. The memory
// the box takes is reported per line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <string>

#include "compute/compute_command.h"
#include "default_series.h"
#include "platform/qt/regional_separator.h"
#include "run/field_defaults.h"
#include "window/Umain.h"
#include "window/window_inputs.h"

namespace {

long StatusKilobytes(const char* key)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kilobytes = 0;
    const std::size_t length = std::strlen(key);
    while (status && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, key, length) == 0)
            std::sscanf(line + length, "%ld", &kilobytes);
    if (status)
        std::fclose(status);
    return kilobytes;
}

long ResidentKilobytes()
{
    return StatusKilobytes("VmRSS:");
}

class PerLineAppend : public ListingSink {
public:
    explicit PerLineAppend(QPlainTextEdit* memo) : memo_(memo) {}
    void AppendLine(const std::string& line) override
    {
        memo_->appendPlainText(QString::fromStdString(line));
    }

private:
    QPlainTextEdit* memo_;
};

double ListingLines(std::int64_t points)
{
    return 4.0 * static_cast<double>(points) + 8;
}

// The window as a user leaves it before Compute: k typed, details ticked.
void Prepare(TfMain& window, std::int64_t points)
{
    window.decimalSeparator = std::string(",");
    window.ek->setText(QString::number(points));
    window.cdat->setChecked(true);
    window.show();
    QApplication::processEvents();
}

// Compute, from the click until the last line is painted in view.
void BM_ComputeWithDetails(benchmark::State& state)
{
    TfMain window;
    Prepare(window, state.range(0));
    bool first = true;
    for (auto _ : state) {
        window.mmemo->clear();
        const long before = ResidentKilobytes();
        window.bOkClick();
        window.mmemo->viewport()->repaint();
        // Later runs reuse what the first one freed; the first shows the cost.
        if (first)
            state.counters["bytes_per_line"] =
                (ResidentKilobytes() - before) * 1024.0 / ListingLines(state.range(0));
        first = false;
    }
    state.counters["peak_MB"] = StatusKilobytes("VmHWM:") / 1024.0;
}

void BM_PerLineAppendBaseline(benchmark::State& state)
{
    TfMain window;
    Prepare(window, state.range(0));
    for (auto _ : state) {
        window.mmemo->clear();
        const long before = ResidentKilobytes();
        WindowInputs inputs(window);
        PerLineAppend listing(window.mmemo);
        ComputeAndDraw(inputs, listing, ",", window.iimg->Picture(), window.iimg2->Picture());
        state.counters["bytes_per_line"] =
            (ResidentKilobytes() - before) * 1024.0 / ListingLines(state.range(0));
    }
}

// Each key in a box of 4,000,008 lines, in milliseconds until the box has
// painted, with the memory it added in megabytes.
void BM_KeysOnALongListing(benchmark::State& state)
{
    TfMain window;
    Prepare(window, 1000000);
    window.bOkClick();
    QPlainTextEdit* box = window.mmemo;
    box->setFocus();
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {
        {"type", Qt::Key_A, Qt::NoModifier},          {"enter", Qt::Key_Return, Qt::NoModifier},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier}, {"ctrl_home", Qt::Key_Home, Qt::ControlModifier},
        {"page_down", Qt::Key_PageDown, Qt::NoModifier},  {"ctrl_end", Qt::Key_End, Qt::ControlModifier},
    };
    for (auto _ : state) {
        for (const Key& key : keys) {
            const long before = ResidentKilobytes();
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(box, key.key, key.modifiers);
            box->viewport()->repaint();
            state.counters[std::string(key.name) + "_ms"] = timer.nsecsElapsed() / 1e6;
            state.counters[std::string(key.name) + "_MB"] = (ResidentKilobytes() - before) / 1024.0;
        }
        QElapsedTimer timer;
        timer.start();
        box->selectAll();
        box->copy();
        state.counters["select_all_copy_ms"] = timer.nsecsElapsed() / 1e6;
    }
}

}  // namespace

BENCHMARK(BM_ComputeWithDetails)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PerLineAppendBaseline)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KeysOnALongListing)->Unit(benchmark::kMillisecond)->Iterations(1);
