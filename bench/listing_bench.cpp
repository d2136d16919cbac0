// The detailed listing of k = 10^5 points (400,008 lines) in the window's
// listing box: the whole Compute as the window runs it, against the same
// run appending each line with the widget's own per-line append. The memory
// the box takes is reported per line.
#include <benchmark/benchmark.h>

#include <QPlainTextEdit>

#include <cstdio>
#include <cstring>

#include "app/regional_separator.h"
#include "default_series.h"
#include "plot/compute_command.h"
#include "run/field_defaults.h"
#include "window/Umain.h"
#include "window/window_inputs.h"

namespace {

long ResidentKilobytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kilobytes = 0;
    while (status && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            std::sscanf(line + 6, "%ld", &kilobytes);
    if (status)
        std::fclose(status);
    return kilobytes;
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

constexpr const char* points = "100000";
constexpr double lines = 4.0 * 100000 + 8;

void BM_ComputeWithDetails(benchmark::State& state)
{
    SetDecimalSeparator(",");
    TfMain window;
    window.ek->setText(points);
    window.cdat->setChecked(true);
    window.show();
    bool first = true;
    for (auto _ : state) {
        window.mmemo->clear();
        const long before = ResidentKilobytes();
        window.bOkClick();
        // Later runs reuse what the first one freed; the first shows the cost.
        if (first)
            state.counters["bytes_per_line"] = (ResidentKilobytes() - before) * 1024.0 / lines;
        first = false;
    }
}

void BM_PerLineAppendBaseline(benchmark::State& state)
{
    SetDecimalSeparator(",");
    TfMain window;
    window.ek->setText(points);
    window.cdat->setChecked(true);
    window.show();
    for (auto _ : state) {
        window.mmemo->clear();
        const long before = ResidentKilobytes();
        WindowInputs inputs(window);
        PerLineAppend listing(window.mmemo);
        ComputeAndDraw(inputs, listing, ",", window.iimg->Picture(), window.iimg2->Picture());
        state.counters["bytes_per_line"] = (ResidentKilobytes() - before) * 1024.0 / lines;
    }
}

}  // namespace

BENCHMARK(BM_ComputeWithDetails)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PerLineAppendBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
