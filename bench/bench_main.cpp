// The drawing and listing benchmarks need fonts and widgets, so a
// QApplication on the offscreen platform runs around Google Benchmark's own
// entry.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/vector_state.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ClearUpperVectorState();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
