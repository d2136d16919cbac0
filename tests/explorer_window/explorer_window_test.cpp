// kelvora-explore as a user drives it: its picture is kelvora-sweep's, pixel
// for pixel; Cancel stops it; a click shows the run as the window would; bad
// inputs are refused with the failure box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "explore/picture_frame.h"
#include "explore/sweep_inputs.h"
#include "explorer_window/continuation_texts.h"
#include "explorer_window/explorer_window.h"
#include "run/fewest_digits.h"
#include "run/number_text.h"
#include "explorer_window/picture_view.h"
#include "plot/picture_sizes.h"
#include "platform/processors.h"
#include "platform/qt/toolkit_threads.h"
#include "run_view/run_view.h"
#include "support/run_tool.h"

namespace {

struct Window {
    ExplorerWindow window;
    std::vector<std::string> failures;

    Window()
    {
        window.SetFailurePresenter([this](const QString&, const QString& text) { failures.push_back(text.toStdString()); });
        window.show();
    }
    QLineEdit* Edit(const char* name) { return window.findChild<QLineEdit*>(name); }
    QSpinBox* Spin(const char* name) { return window.findChild<QSpinBox*>(name); }
    QPushButton* Button(const char* text)
    {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    QLabel* LabelStartingWith(const QString& start)
    {
        for (QLabel* l : window.findChildren<QLabel*>())
            if (l->text().startsWith(start))
                return l;
        return nullptr;
    }
    void Type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    bool Compute()
    {
        QTest::mouseClick(Button("&Вычислить"), Qt::LeftButton);
        return QTest::qWaitFor([&] { return !window.Running(); }, 120000);
    }
};

// An orbit diagram of A3 at A1 = 3, A2 = 5, 64 steps a period.
void SetUpOrbitSweep(Window& w, const char* from = "0", const char* to = "1.95", int values = 12, int transient = 20,
                     int periods = 16)
{
    w.Type(w.Edit("ea1"), "3");
    w.Type(w.Edit("ea2"), "5");
    w.Type(w.Edit("from1"), from);
    w.Type(w.Edit("to1"), to);
    w.Spin("values1")->setValue(values);
    w.Spin("stepsPerPeriod")->setValue(64);
    w.Spin("transientPeriods")->setValue(transient);
    w.Spin("periods")->setValue(periods);
}

QImage SweepToolPicture(const QStringList& arguments)
{
    QTemporaryDir dir;
    const Outcome outcome = RunTool(KELVORA_SWEEP, QStringList{"--separator", "."} + arguments + QStringList{"--png", "p.png"},
                                    "C.UTF-8", {}, dir.path());
    EXPECT_EQ(outcome.exitCode, 0);
    return QImage(dir.filePath("p.png")).convertToFormat(QImage::Format_RGB32);
}

// The columns with black pixels inside the orbit diagram's frame (its plot
// area, 90 to 20 pixels in from the left and right, 20 and 40 from the top
// and bottom): those of the runs' dots.
std::vector<int> ColumnsWithDots(const QImage& picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<int> columns;
    for (int x = 90; x < pixels.width() - 20; ++x)
        for (int y = 20; y < pixels.height() - 40; ++y)
            if (pixels.pixel(x, y) == qRgb(0, 0, 0)) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// How long a stop may take: a run of 2^30 steps it did not stop takes half a
// minute, as does a sweep of 100,000 runs. A quiet machine stops within a
// tenth of a second; the bound holds on a loaded CI machine.
constexpr qint64 stopBoundMs = 5000;

const QStringList orbitArguments = {"--a1", "3", "--a2", "5", "--vary", "a3", "0", "1.95", "12",
                                    "--steps-per-period", "64", "--transient-periods", "20", "--periods", "16"};

}  // namespace

TEST(ExplorerWindow, TheOrbitDiagramIsTheSweepToolsPixelForPixel)
{
    Window w;
    SetUpOrbitSweep(w);
    // The form is read as the tool reads its options: the varied input's
    // own field is not read, whatever it holds.
    w.Type(w.Edit("ea3"), "abc");
    ASSERT_TRUE(w.Compute());
    EXPECT_EQ(w.window.PictureOfSweep().Image().convertToFormat(QImage::Format_RGB32), SweepToolPicture(orbitArguments));
    EXPECT_NE(w.LabelStartingWith("Готово: 12 прогонов за "), nullptr);
    // Down, each run from where the one before ended: the tool's --follow,
    // which finds 1:3 where runs from x0, y0 lock 1:1.
    w.Type(w.Edit("ea2"), "7");
    w.Type(w.Edit("from1"), "2.2");
    w.Type(w.Edit("to1"), "2");
    ASSERT_TRUE(w.Compute());
    const QImage fromTheStart = w.window.PictureOfSweep().Image();
    QTest::mouseClick(w.window.findChild<QCheckBox*>("follow"), Qt::LeftButton);
    ASSERT_TRUE(w.Compute());
    EXPECT_EQ(w.window.PictureOfSweep().Image().convertToFormat(QImage::Format_RGB32),
              SweepToolPicture({"--a1", "3", "--a2", "7", "--vary", "a3", "2.2", "2", "12", "--steps-per-period", "64",
                                "--transient-periods", "20", "--periods", "16", "--follow"}));
    EXPECT_NE(w.window.PictureOfSweep().Image(), fromTheStart);
    EXPECT_EQ(w.failures, std::vector<std::string>{});
}

TEST(ExplorerWindow, TheMapWithLyapunovExponentsIsTheSweepToolsPixelForPixel)
{
    Window w;
    SetUpOrbitSweep(w);
    QTest::mouseClick(w.window.findChild<QCheckBox*>("map"), Qt::LeftButton);
    QTest::mouseClick(w.window.findChild<QCheckBox*>("lyapunov"), Qt::LeftButton);
    w.Type(w.Edit("from2"), "0");
    w.Type(w.Edit("to2"), "8");
    w.Spin("values2")->setValue(5);
    ASSERT_TRUE(w.Compute());
    EXPECT_EQ(w.window.PictureOfSweep().Image().convertToFormat(QImage::Format_RGB32),
              SweepToolPicture({"--a1", "3", "--vary", "a3", "0", "1.95", "12", "--vary", "a2", "0", "8", "5",
                                "--steps-per-period", "64", "--transient-periods", "20", "--periods", "16",
                                "--lyapunov"}));
}

TEST(ExplorerWindow, ARatiosColourStaysPutWhileTheMapFillsIn)
{
    // A map of 60 × 40 runs over the tongues at A1 = 3, looked at as it
    // fills in: a cell, once coloured, keeps its colour to the end.
    Window w;
    w.Type(w.Edit("ea1"), "3");
    w.Type(w.Edit("from1"), "1");
    w.Type(w.Edit("to1"), "2.4");
    w.Spin("values1")->setValue(60);
    QTest::mouseClick(w.window.findChild<QCheckBox*>("map"), Qt::LeftButton);
    w.Type(w.Edit("from2"), "0.2");
    w.Type(w.Edit("to2"), "3");
    w.Spin("values2")->setValue(40);
    w.Spin("stepsPerPeriod")->setValue(128);
    std::vector<QRgb> seen(60 * 40, qRgb(255, 255, 255));
    int partial = 0, changed = 0;
    const auto look = [&] {
        const QImage picture = w.window.PictureOfSweep().Image().convertToFormat(QImage::Format_RGB32);
        int coloured = 0;
        for (int j = 0; j < 40; ++j)
            for (int i = 0; i < 60; ++i) {
                // Cells of 10 pixels from (90, 20), the first row at the bottom.
                const QRgb colour = picture.pixel(90 + i * 10 + 5, 20 + (39 - j) * 10 + 5);
                QRgb& before = seen[static_cast<std::size_t>(j * 60 + i)];
                if (colour == qRgb(255, 255, 255))
                    continue;
                ++coloured;
                changed += before != qRgb(255, 255, 255) && before != colour;
                before = colour;
            }
        return coloured;
    };
    QTest::mouseClick(w.Button("&Вычислить"), Qt::LeftButton);
    QElapsedTimer waited;
    waited.start();
    while (w.window.Running() && waited.elapsed() < 120000) {
        QTest::qWait(20);
        const int coloured = look();
        partial += coloured > 0 && coloured < 60 * 40;
    }
    ASSERT_FALSE(w.window.Running());
    EXPECT_EQ(look(), 60 * 40);
    EXPECT_GE(partial, 2);
    EXPECT_EQ(changed, 0);
}

TEST(ExplorerWindow, CancelStopsTheSweepAndKeepsWhatIsDone)
{
    // Many short runs, cancelled at moments spread over their first second;
    // and runs of 2^30 steps a period, cancelled inside the first of them.
    struct Case {
        int values;
        int stepsPerPeriod;
        int waitMs;
    };
    std::vector<Case> cases;
    for (int wait = 20; wait <= 1000; wait += 70)
        cases.push_back({100000, 256, wait});
    cases.push_back({20, 1 << 30, 300});
    for (const Case& c : cases) {
        Window w;
        w.Spin("values1")->setValue(c.values);
        w.Spin("stepsPerPeriod")->setValue(c.stepsPerPeriod);
        if (c.stepsPerPeriod > 256) {
            w.Spin("transientPeriods")->setValue(0);
            w.Spin("periods")->setValue(1);
        }
        QTest::mouseClick(w.Button("&Вычислить"), Qt::LeftButton);
        QTest::qWait(c.waitMs);
        EXPECT_TRUE(w.window.Running()) << c.waitMs;
        QTest::mouseClick(w.Button("&Отмена"), Qt::LeftButton);
        QElapsedTimer stopping;
        stopping.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.Running(); }, 60000)) << c.waitMs;
        EXPECT_LT(stopping.elapsed(), stopBoundMs) << c.waitMs;
        EXPECT_TRUE(w.Button("&Вычислить")->isEnabled());
        EXPECT_FALSE(w.Button("&Отмена")->isEnabled());
        // What was done is kept: the count of runs done, and their dots in
        // the picture, which stay there.
        QLabel* cancelled = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (cancelled = w.LabelStartingWith("Отменено: готово ")); }, 5000))
            << c.waitMs;
        const QStringList words = cancelled->text().split(' ');
        ASSERT_EQ(words.size(), 5) << cancelled->text().toStdString();
        const int done = words[2].toInt();
        EXPECT_EQ(words[4].toInt(), c.values);
        EXPECT_LT(done, c.values);
        const QImage kept = w.window.PictureOfSweep().Image();
        // The runs done are the first, in order: each has its dots in its
        // column, and no column of the runs not done has any.
        std::vector<int> columns;
        for (int i = 0; i < done; ++i)
            columns.push_back(90 + PixelAlong(VariedValue({Field::ea3, 1.5, 2, c.values}, i), 1.5, 2, 690));
        columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
        EXPECT_EQ(ColumnsWithDots(kept), columns) << c.waitMs << ": " << done << " runs done";
        QTest::qWait(100);
        EXPECT_EQ(w.window.PictureOfSweep().Image(), kept);
        EXPECT_EQ(w.LabelStartingWith("Отменено: готово "), cancelled);
    }
}

TEST(ExplorerWindow, ClosingTheWindowDuringALongRunEndsItPromptly)
{
    QElapsedTimer closing;
    {
        Window w;
        w.Spin("values1")->setValue(20);
        w.Spin("stepsPerPeriod")->setValue(1 << 30);
        w.Spin("transientPeriods")->setValue(0);
        w.Spin("periods")->setValue(1);
        QTest::mouseClick(w.Button("&Вычислить"), Qt::LeftButton);
        QTest::qWait(300);
        ASSERT_TRUE(w.window.Running());
        w.window.close();
        closing.start();
    }
    EXPECT_LT(closing.elapsed(), stopBoundMs);
}

TEST(ExplorerWindow, AClickOnADotShowsThatRunAsTheWindowWould)
{
    // The whole run asked for, and a run whose recorded periods are few
    // enough to be shown all: each is the batch tool's run of that step and
    // those points, its time plot pixel for pixel and its phase portrait
    // with the recorded points marked in black.
    struct Case {
        int transient;
        int periods;
        bool whole;
    };
    QImage wholeTimePlot;
    for (const Case c : {Case{20, 16, true}, Case{0, 6, false}, Case{20, 16, false}}) {
        Window w;
        SetUpOrbitSweep(w);
        w.Spin("transientPeriods")->setValue(c.transient);
        w.Spin("periods")->setValue(c.periods);
        if (c.whole)
            QTest::mouseClick(w.window.findChild<QCheckBox*>("wholeRun"), Qt::LeftButton);
        ASSERT_TRUE(w.Compute());
        // The last value, A3 = 1.95, is the right end of the diagram; its
        // first point is somewhere up that column: a click in it finds it.
        const QImage& picture = w.window.PictureOfSweep().Image();
        int column = 779, row = -1;
        for (int y = 20; y < 460 && row < 0; ++y)
            if (picture.pixel(column, y) == qRgb(0, 0, 0))
                row = y;
        ASSERT_GE(row, 0);
        QTest::mouseClick(&w.window.PictureOfSweep(), Qt::LeftButton, {}, QPoint(column, row));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.ShowingRun(); }, 60000));
        QLabel* description = w.LabelStartingWith("a3 = 1.95");
        ASSERT_NE(description, nullptr);
        const QImage timePlot = w.window.TimePlot().Image().convertToFormat(QImage::Format_RGB32);
        if (c.transient > 0 && !c.whole) {
            // Its last ten periods, where the waveform can be seen, not the
            // whole run; the box shows the whole again.
            EXPECT_NE(timePlot, wholeTimePlot);
            QTest::mouseClick(w.window.findChild<QCheckBox*>("wholeRun"), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.ShowingRun(); }, 60000));
            EXPECT_EQ(w.window.TimePlot().Image().convertToFormat(QImage::Format_RGB32), wholeTimePlot);
            continue;
        }
        const std::string text = description->text().toStdString();
        const std::string h = text.substr(text.find("h = ") + 4);
        QTemporaryDir dir;
        const Outcome batch =
            RunTool(KELVORA_BATCH,
                    {"--separator", ".", "--x0", "0.01", "--y0", "0.01", "--a1", "3", "--a2", "5", "--a3", "1.95",
                     "--h", QString::fromStdString(h), "--k", QString::number((c.transient + c.periods) * 64 + 1),
                     "--time-plot", "t.png", "--phase-plot", "p.png"},
                    "C.UTF-8", {}, dir.path());
        ASSERT_EQ(batch.exitCode, 0);
        EXPECT_EQ(timePlot, QImage(dir.filePath("t.png")).convertToFormat(QImage::Format_RGB32));
        if (c.whole)
            wholeTimePlot = timePlot;
        const QImage phase = w.window.PhasePortrait().Image().convertToFormat(QImage::Format_RGB32);
        const QImage plain = QImage(dir.filePath("p.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(phase.size(), plain.size());
        int marked = 0;
        for (int y = 0; y < phase.height(); ++y)
            for (int x = 0; x < phase.width(); ++x)
                if (phase.pixel(x, y) != plain.pixel(x, y)) {
                    EXPECT_EQ(phase.pixel(x, y), qRgb(0, 0, 0));
                    ++marked;
                }
        EXPECT_GT(marked, 9);
    }
}

TEST(ExplorerWindow, EnterInAFieldComputesAndANewSweepClearsTheRunShown)
{
    Window w;
    SetUpOrbitSweep(w);
    ASSERT_TRUE(w.Compute());
    // A run shown ...
    const QImage& picture = w.window.PictureOfSweep().Image();
    int row = -1;
    for (int y = 20; y < 460 && row < 0; ++y)
        if (picture.pixel(779, y) == qRgb(0, 0, 0))
            row = y;
    ASSERT_GE(row, 0);
    QTest::mouseClick(&w.window.PictureOfSweep(), Qt::LeftButton, {}, QPoint(779, row));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.ShowingRun(); }, 60000));
    ASSERT_NE(w.LabelStartingWith("a3 = 1.95"), nullptr);
    // ... is gone when Enter in a field starts the next sweep: the hint
    // again, and both plots white.
    w.Type(w.Edit("ea2"), "4");
    QTest::keyClick(w.Edit("ea2"), Qt::Key_Return);
    EXPECT_TRUE(w.window.Running());
    EXPECT_EQ(w.LabelStartingWith("a3 = "), nullptr);
    EXPECT_NE(w.LabelStartingWith(QString::fromUtf8(explorer_texts::clickHint)), nullptr);
    for (const QImage& plot : {w.window.TimePlot().Image(), w.window.PhasePortrait().Image()}) {
        QImage white(plot.size(), plot.format());
        white.fill(Qt::white);
        EXPECT_EQ(plot, white);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.Running(); }, 120000));
    EXPECT_NE(w.LabelStartingWith("Готово: 12 прогонов за "), nullptr);
    EXPECT_EQ(w.failures, std::vector<std::string>{});
}

TEST(ExplorerWindow, InputsThatCannotBeRunAreRefusedWithTheFailureBox)
{
    Window w;
    w.Type(w.Edit("ea1"), "abc");
    QTest::mouseClick(w.Button("&Вычислить"), Qt::LeftButton);
    w.Type(w.Edit("ea1"), "3");
    QTest::mouseClick(w.window.findChild<QCheckBox*>("map"), Qt::LeftButton);
    w.Type(w.Edit("to2"), "x");
    QTest::mouseClick(w.Button("&Вычислить"), Qt::LeftButton);
    w.Type(w.Edit("to2"), "8");
    w.window.findChild<QComboBox*>("input2")->setCurrentIndex(w.window.findChild<QComboBox*>("input1")->currentIndex());
    QTest::mouseClick(w.Button("&Вычислить"), Qt::LeftButton);
    w.window.findChild<QComboBox*>("input2")->setCurrentIndex(3);
    // A map whose cells alone would take 40 GB is refused before anything is taken.
    w.Type(w.Edit("to2"), "8");
    w.Spin("values1")->setValue(100000);
    w.Spin("values2")->setValue(100000);
    QTest::mouseClick(w.Button("&Вычислить"), Qt::LeftButton);
    // Each says which field or range, by its label, before the core's text.
    EXPECT_EQ(w.failures, (std::vector<std::string>{"Поле A1: 'abc' is not a valid floating point value.",
                                                    "По вертикали (карта), до: 'x' is not a valid floating point value.",
                                                    "По обеим осям изменяется одна и та же величина.",
                                                    "Out of memory."}));
    EXPECT_FALSE(w.window.Running());
}

TEST(ExplorerWindow, ARunsTextEndsWithItsFailuresOwnFullStop)
{
    SweepInputs sweep;
    sweep.base.x0 = 1e200;  // overflows in the first steps
    sweep.base.A1 = 3;
    sweep.varied = {{Field::ea3, 0, 1, 2}};
    EXPECT_EQ(ShowRun(sweep, 0).description, "a3 = 0: сбой: Floating point division by zero.");
    EXPECT_EQ(ShowRun(sweep, 1).description, "a3 = 1, h = 0.024543692606170259: сбой: Floating point overflow.");
    // A locked run says the ratio it is locked to, with both exponents.
    SweepInputs locked;
    locked.base.x0 = locked.base.y0 = 0.01;
    locked.base.A1 = 3;
    locked.base.A2 = 0.30379746835443039;
    locked.base.stepsPerPeriod = 128;
    locked.base.lyapunov = true;
    locked.varied = {{Field::ea3, 2.1313131313131315, 2.1313131313131315, 1}};
    const std::string text = ShowRun(locked, 0).description;
    EXPECT_EQ(text.rfind("a3 = 2.1313131313131315: период 3, захват 1:3, λ1 = -", 0), 0u) << text;
    EXPECT_NE(text.find(", λ2 = -"), std::string::npos) << text;
}

namespace {

// The threads the process has, from /proc.
rlim_t Threads()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0)
            return std::stoul(line.substr(8));
    return 0;
}

}  // namespace

TEST(ExplorerWindow, ASweepWhoseThreadsCannotStartIsToldAndTheWindowStaysUsable)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to become a user whose threads can be limited";
    // In a child of the test, as a user of its own (no other process is
    // his: 2000000000 plus the child's process ID, as
    // support/as_fresh_user.sh) allowed no more threads than the child has,
    // or one more: the sweep's own thread cannot be started, or it starts
    // and none of its workers can.
    for (const rlim_t more : {0, 1}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Window w;
            w.Spin("values1")->setValue(50);
            // Painted whole before the limit: Qt fills wide areas on threads
            // of its own, and waits for ever where none can start.
            if (!QTest::qWaitForWindowExposed(&w.window))
                std::_Exit(3);
            w.window.repaint();
            QTest::qWait(50);
            const rlimit limit{Threads() + more, Threads() + more};
            const uid_t user = 2000000000 + static_cast<uid_t>(getpid());
            if (setgid(user) != 0 || setuid(user) != 0 || setrlimit(RLIMIT_NPROC, &limit) != 0)
                std::_Exit(2);
            QTest::mouseClick(w.Button("&Вычислить"), Qt::LeftButton);
            const bool ended = QTest::qWaitFor([&] { return !w.window.Running(); }, 10000);
            const bool told = w.failures == std::vector<std::string>{
                                                "Не удалось запустить поток для прогонов: Resource temporarily unavailable."};
            const bool usable = w.Button("&Вычислить")->isEnabled() && !w.Button("&Отмена")->isEnabled();
            std::_Exit(ended && told && usable ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << more << ": " << status;
    }
}

TEST(ExplorerWindow, ASweepRunsOnTheThreadsTheAddressSpaceHoldsAndSaysSo)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory takes terabytes of address space: no limit on it can be set";
#endif
    const int processors = AvailableProcessors();
    if (processors < 3)
        GTEST_SKIP() << "a thread a processor fits wherever two do";
    // In a child of the test, 300 MB of address space above what it maps:
    // room for the sweep on a thread or two (their stacks, arenas of 64 MiB,
    // what the toolkit's threads take meanwhile), not on one a processor.
    // Painted whole before the limit, as above; the toolkit keeps its
    // thread, as the program does under a limit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Window w;
        w.Spin("values1")->setValue(50);
        w.Spin("transientPeriods")->setValue(10);
        w.Spin("periods")->setValue(10);
        if (!QTest::qWaitForWindowExposed(&w.window))
            std::_Exit(3);
        w.window.repaint();
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        const rlim_t room = pages * static_cast<rlim_t>(getpagesize()) + 300000000;
        const rlimit limit{room, room};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            std::_Exit(2);
        KeepTheToolkitsThread("explorer_window_test", 3 + static_cast<std::uint64_t>(processors), 4);
        const bool ended = w.Compute();
        const QLabel* line = w.LabelStartingWith("Готово: 50 прогонов за ");
        const QRegularExpressionMatch note =
            QRegularExpression(QString::fromStdString(" \\(([0-9]+) из " + std::to_string(processors) +
                                                      " потоков: на остальные не хватает памяти\\)$"))
                .match(line ? line->text() : QString());
        const bool said = note.hasMatch() && note.captured(1).toInt() >= 1 && note.captured(1).toInt() < processors;
        if (!said && line)
            std::fprintf(stderr, "%s\n", line->text().toStdString().c_str());
        std::_Exit(ended && said && w.failures.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ExplorerWindow, AClickedRunComputesWhileTheWindowAnswersAndTheLastClickIsShown)
{
    // Two runs of 2^22 steps a period and two periods: a long moment each.
    Window w;
    w.Spin("values1")->setValue(2);
    w.Type(w.Edit("from1"), "1");
    w.Type(w.Edit("to1"), "2");
    w.Spin("stepsPerPeriod")->setValue(1 << 22);
    w.Spin("transientPeriods")->setValue(1);
    w.Spin("periods")->setValue(1);
    ASSERT_TRUE(w.Compute());
    // A click picks the value's column: the first, then the last.
    QTest::mouseClick(&w.window.PictureOfSweep(), Qt::LeftButton, {}, QPoint(90, 200));
    QTest::mouseClick(&w.window.PictureOfSweep(), Qt::LeftButton, {}, QPoint(779, 200));
    // While they compute, a key typed into a field shows at once.
    EXPECT_TRUE(w.window.ShowingRun());
    QElapsedTimer typing;
    typing.start();
    w.Type(w.Edit("ea1"), "4");
    QCoreApplication::processEvents();
    EXPECT_LT(typing.elapsed(), stopBoundMs);
    EXPECT_EQ(w.Edit("ea1")->text(), "4");
    // Shown while the runs still compute: they are not in the way.
    EXPECT_TRUE(w.window.ShowingRun());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.ShowingRun(); }, 120000));
    EXPECT_NE(w.LabelStartingWith("a3 = 2:"), nullptr);  // the second click's run
    EXPECT_EQ(w.LabelStartingWith("a3 = 1:"), nullptr);
    EXPECT_EQ(w.failures, std::vector<std::string>{});
}

TEST(ExplorerWindow, TheWindowStaysWithinTheScreenWhateverItShows)
{
    Window w;
    const QSize screen = w.window.screen()->availableGeometry().size();
    const auto fits = [&](const char* when) {
        EXPECT_LE(w.window.frameGeometry().width(), screen.width()) << when;
        EXPECT_LE(w.window.frameGeometry().height(), screen.height()) << when;
        EXPECT_LE(w.window.minimumSizeHint().width(), screen.width()) << when;
        EXPECT_LE(w.window.minimumSizeHint().height(), screen.height()) << when;
        EXPECT_LE(w.window.minimumSize().width(), screen.width()) << when;
    };
    fits("at start");
    SetUpOrbitSweep(w);
    ASSERT_TRUE(w.Compute());
    fits("with its picture");
    QTest::mouseClick(&w.window.PictureOfSweep(), Qt::LeftButton, {}, QPoint(779, 200));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.ShowingRun(); }, 60000));
    ASSERT_NE(w.LabelStartingWith("a3 = 1.95"), nullptr);
    QCoreApplication::processEvents();
    fits("with a run shown");
}

TEST(ExplorerWindow, WhatASweepGaveIsSavedAsTheToolWritesIt)
{
    Window w;
    QTemporaryDir dir;
    QStringList asked;
    QString answer;
    w.window.SetFileChooser([&](const QString& caption, const QString& name, const QString& filter) {
        asked << caption + " | " + name + " | " + filter;
        return answer;
    });
    // Nothing to save before a sweep is over.
    for (const char* text : {"Сохранить рисунок…", "Сохранить точки…", "Сохранить прогоны…", "Копировать рисунок"})
        EXPECT_FALSE(w.Button(text)->isEnabled()) << text;
    SetUpOrbitSweep(w);
    ASSERT_TRUE(w.Compute());
    const auto save = [&](const char* button, const QString& file) {
        answer = file.isEmpty() ? QString() : dir.filePath(file);
        QTest::mouseClick(w.Button(button), Qt::LeftButton);
    };
    save("Сохранить рисунок…", "o.png");
    save("Сохранить точки…", "p.csv");
    save("Сохранить прогоны…", "r.csv");
    EXPECT_EQ(w.LabelStartingWith("Сохранено: ")->text(), "Сохранено: " + dir.filePath("r.csv"));
    EXPECT_EQ(asked, (QStringList{"Сохранить рисунок | picture.png | PNG (*.png)",
                                  "Сохранить точки | points.csv | CSV (*.csv)",
                                  "Сохранить прогоны | runs.csv | CSV (*.csv)"}));
    // The tool's own files, byte for byte (the PNG's resolution too,
    // though the window's process has a screen and the tool's none).
    QTemporaryDir toolDir;
    ASSERT_EQ(RunTool(KELVORA_SWEEP,
                      QStringList{"--separator", "."} + orbitArguments +
                          QStringList{"--png", "o.png", "--points", "p.csv", "--runs", "r.csv"},
                      "C.UTF-8", {}, toolDir.path())
                  .exitCode,
              0);
    for (const char* file : {"o.png", "p.csv", "r.csv"}) {
        QFile ours(dir.filePath(file)), tools(toolDir.filePath(file));
        ASSERT_TRUE(ours.open(QIODevice::ReadOnly) && tools.open(QIODevice::ReadOnly)) << file;
        EXPECT_EQ(ours.readAll(), tools.readAll()) << file;
    }

    // Ctrl+S asks for the picture wherever the focus is; the dialog
    // cancelled saves nothing.
    w.Edit("ea1")->setFocus();
    answer.clear();
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(asked.size(), 4);
    EXPECT_TRUE(asked.back().startsWith("Сохранить рисунок"));
    // A file that cannot be written is said so, and the window goes on.
    answer = "/dev/full";
    QTest::mouseClick(w.Button("Сохранить прогоны…"), Qt::LeftButton);
    answer = dir.filePath("missing/r.csv");
    QTest::mouseClick(w.Button("Сохранить точки…"), Qt::LeftButton);
    ASSERT_EQ(w.failures.size(), 2u);
    EXPECT_EQ(w.failures[0], "Не удалось записать '/dev/full': No space left on device.");
    EXPECT_EQ(w.failures[1].rfind("Не удалось записать '" + dir.filePath("missing/r.csv").toStdString() + "': ", 0), 0u)
        << w.failures[1];
    EXPECT_TRUE(w.Compute());
}

TEST(ExplorerWindow, ItStartsWithTheClassicOrbitDiagramLockedQuasiPeriodicChaoticAndLockedAgain)
{
    Window w;
    ASSERT_TRUE(w.Compute());
    const QImage picture = w.window.PictureOfSweep().Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture, SweepToolPicture({"--a1", "3", "--a2", "5", "--vary", "a3", "1.5", "2", "200"}));
    // Not one smooth curve: one dot a column at the left, three at the
    // right, a band of many between.
    const auto dots = [&](int x) {
        int n = 0;
        for (int y = 20; y < picture.height() - 40; ++y)
            n += picture.pixel(x, y) == qRgb(0, 0, 0);
        return n;
    };
    int band = 0;
    for (int x = 90; x < 780; ++x)
        band = std::max(band, dots(x));
    EXPECT_EQ(dots(90), 1);
    EXPECT_EQ(dots(779), 3);
    EXPECT_GT(band, 30);
}

TEST(ExplorerWindow, ADraggedRangeLooksCloserNazadGoesBackThePointerSaysWhatItIsOverAndAClickedRunStaysMarked)
{
    Window w;
    SetUpOrbitSweep(w, "1.5", "2", 60, 50, 30);
    ASSERT_TRUE(w.Compute());
    const QImage first = w.window.PictureOfSweep().Image();
    PictureView* picture = &w.window.PictureOfSweep();
    const auto column = [](double a3) { return 90 + PixelAlong(a3, 1.5, 2, 690); };
    const auto run = [](int i) { return VariedValue({Field::ea3, 1.5, 2, 60}, i); };
    QLabel* under = w.window.findChild<QLabel*>("underPointer");
    // What the pointer is over: the run of that column, by its class; away
    // from every column, the hint. (The moves go to the picture itself:
    // where the screen is small, part of it is scrolled out of reach.)
    const auto hover = [&](int x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 200), picture->mapToGlobal(QPointF(x, 200)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(picture, &move);
    };
    hover(column(run(12)));
    EXPECT_EQ(under->text().toStdString(), "a3 = " + GeneralNumber(run(12), 17) + ": период 1, захват 1:1");
    hover(column(run(57)));
    EXPECT_EQ(under->text().toStdString(), "a3 = " + GeneralNumber(run(57), 17) + ": период 3, захват 1:3");
    hover((column(run(57)) + column(run(58))) / 2);
    EXPECT_TRUE(under->text().startsWith("Наведите указатель")) << under->text().toStdString();

    // A click marks its run's column in red over the picture, which stays
    // as it was.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(column(run(57)), 200));
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == qRgb(255, 0, 0)) {
                ++red;
                EXPECT_LE(std::abs(x - column(run(57))), 4);
            }
    EXPECT_GT(red, 400);
    EXPECT_EQ(picture->Image(), first);

    // Dragged from A3 ≈ 1.75 to 1.8: the sweep over that range, its ends
    // within a pixel and written short, is the tool's over those texts.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(column(1.75), 100));
    QTest::mouseMove(picture, QPoint(column(1.78), 200));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(column(1.8), 300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.Running(); }, 60000));
    const QString from = w.Edit("from1")->text(), to = w.Edit("to1")->text();
    EXPECT_NEAR(from.toDouble(), 1.75, 0.5 / 689);
    EXPECT_NEAR(to.toDouble(), 1.8, 0.5 / 689);
    EXPECT_LE(from.size(), 8) << from.toStdString();
    EXPECT_EQ(w.window.PictureOfSweep().Image().convertToFormat(QImage::Format_RGB32),
              SweepToolPicture({"--a1", "3", "--a2", "5", "--vary", "a3", from, to, "60", "--steps-per-period", "64",
                                "--transient-periods", "50", "--periods", "30"}));
    // A drag too narrow to hold two columns is no closer look.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(300, 100));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(301, 300));
    EXPECT_FALSE(w.window.Running());
    EXPECT_EQ(w.Edit("from1")->text(), from);
    // Назад: the range before, and its picture.
    QTest::mouseClick(w.Button("&Назад"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.Running(); }, 60000));
    EXPECT_EQ(w.Edit("from1")->text(), "1.5");
    EXPECT_EQ(w.Edit("to1")->text(), "2");
    EXPECT_EQ(w.window.PictureOfSweep().Image(), first);
    EXPECT_FALSE(w.Button("&Назад")->isEnabled());

    // On a map, a rectangle of cells: both ranges, the tool's map over them.
    QTest::mouseClick(w.window.findChild<QCheckBox*>("map"), Qt::LeftButton);
    w.Type(w.Edit("from2"), "0");
    w.Type(w.Edit("to2"), "8");
    w.Spin("values1")->setValue(20);
    w.Spin("values2")->setValue(10);
    ASSERT_TRUE(w.Compute());
    // Cells of 30 pixels from (90, 20): columns 5 to 14, rows 2 to 6 from the bottom.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(90 + 5 * 30 + 10, 20 + (9 - 6) * 30 + 5));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(90 + 14 * 30 + 20, 20 + (9 - 2) * 30 + 25));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.Running(); }, 60000));
    const QString from1 = w.Edit("from1")->text(), to1 = w.Edit("to1")->text();
    const QString from2 = w.Edit("from2")->text(), to2 = w.Edit("to2")->text();
    EXPECT_NEAR(from1.toDouble(), 1.5 + 5 * 0.5 / 19, 1e-3);
    EXPECT_NEAR(to1.toDouble(), 1.5 + 14 * 0.5 / 19, 1e-3);
    EXPECT_NEAR(from2.toDouble(), 2 * 8.0 / 9, 1e-2);
    EXPECT_NEAR(to2.toDouble(), 6 * 8.0 / 9, 1e-2);
    EXPECT_EQ(w.window.PictureOfSweep().Image().convertToFormat(QImage::Format_RGB32),
              SweepToolPicture({"--a1", "3", "--vary", "a3", from1, to1, "20", "--vary", "a2", from2, to2, "10",
                                "--steps-per-period", "64", "--transient-periods", "50", "--periods", "30"}));
    EXPECT_EQ(w.failures, std::vector<std::string>{});
}

namespace {

// kelvora-continue's command with a point for the separator: its exit code.
int ContinueTable(const QString& command, const QStringList& arguments)
{
    return RunTool(KELVORA_CONTINUE, QStringList{command, "--separator", "."} + arguments).exitCode;
}

}  // namespace

TEST(ExplorerWindow, OtmenaAndClosingEndAFollowedOrbitAndAClickedRunWithinSeconds)
{
    // The 1:3 run at A3 = 1.95 at 2^22 steps a period: it takes seconds to
    // run, its orbit tens of seconds to follow (each Newton step three
    // periods with the map's Jacobian), and showing it the run twice over.
    auto w = std::make_unique<Window>();
    SetUpOrbitSweep(*w, "1.95", "1.95", 1, 10, 8);
    w->Spin("stepsPerPeriod")->setValue(1 << 22);
    ASSERT_TRUE(w->Compute());
    QPushButton* follow = w->window.findChild<QPushButton*>("followOrbit");
    QTest::mouseClick(&w->window.PictureOfSweep(), Qt::LeftButton, {}, QPoint(435, 200));
    ASSERT_TRUE(follow->isEnabled());
    ASSERT_TRUE(w->window.ShowingRun());
    QElapsedTimer took;
    // Отмена ends the orbit's following.
    QTest::mouseClick(follow, Qt::LeftButton);
    QTest::qWait(500);
    ASSERT_TRUE(w->window.Continuing());
    took.start();
    QTest::mouseClick(w->Button("&Отмена"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->window.Continuing(); }, 60000));
    EXPECT_LT(took.elapsed(), stopBoundMs);
    EXPECT_TRUE(w->LabelStartingWith("Прослеживание отменено"));
    // Closing the window while the orbit is followed again and the run is
    // still shown ends both.
    QTest::mouseClick(follow, Qt::LeftButton);
    QTest::qWait(500);
    ASSERT_TRUE(w->window.Continuing());
    ASSERT_TRUE(w->window.ShowingRun());
    took.restart();
    w.reset();
    EXPECT_LT(took.elapsed(), stopBoundMs);
}

TEST(ExplorerWindow, WhileAnOrbitIsFollowedADragLooksNoCloserAndNazadFollowsTheHistory)
{
    // Two runs at 2^22 steps a period: the 1:3 run at A3 = 1.95 takes tens
    // of seconds to follow, time for a drag over the whole picture.
    Window w;
    SetUpOrbitSweep(w, "1.9", "1.95", 2, 10, 8);
    w.Spin("stepsPerPeriod")->setValue(1 << 22);
    ASSERT_TRUE(w.Compute());
    PictureView* picture = &w.window.PictureOfSweep();
    const QImage before = picture->Image();
    QPushButton* follow = w.window.findChild<QPushButton*>("followOrbit");
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(90 + 689, 200));
    ASSERT_TRUE(follow->isEnabled());
    QTest::mouseClick(follow, Qt::LeftButton);
    ASSERT_TRUE(w.window.Continuing());
    // The drag is refused as Вычислить is: the form keeps its range, no
    // sweep starts and nothing is there to go back to.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(770, 300));
    EXPECT_FALSE(w.window.Running());
    EXPECT_EQ(w.Edit("from1")->text(), "1.9");
    EXPECT_EQ(w.Edit("to1")->text(), "1.95");
    EXPECT_FALSE(w.Button("&Вычислить")->isEnabled());
    EXPECT_FALSE(w.Button("&Назад")->isEnabled());
    QTest::mouseClick(w.Button("&Отмена"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.Continuing(); }, 60000));
    EXPECT_TRUE(w.Button("&Вычислить")->isEnabled());
    EXPECT_FALSE(w.Button("&Назад")->isEnabled());
    EXPECT_TRUE(follow->isEnabled());
    EXPECT_EQ(picture->Image(), before);
    // The same drag once the window is idle looks closer, and Назад is
    // there to go back.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(770, 300));
    EXPECT_TRUE(w.window.Running());
    EXPECT_NE(w.Edit("from1")->text(), "1.9");
    QTest::mouseClick(w.Button("&Отмена"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.Running(); }, 60000));
    EXPECT_TRUE(w.Button("&Назад")->isEnabled());
    EXPECT_EQ(w.failures, std::vector<std::string>{});
}

TEST(ExplorerWindow, ALockedRunsOrbitIsFollowedAndItsTonguesBoundariesTracedAsTheToolsDrawThem)
{
    Window w;
    QTemporaryDir dir;
    const auto file = [&](const char* name) { return dir.filePath(name); };
    SetUpOrbitSweep(w, "1.5", "2", 60, 50, 30);
    ASSERT_TRUE(w.Compute());
    const QStringList sweep = {"--a1", "3", "--a2", "5", "--vary", "a3", "1.5", "2", "60", "--steps-per-period", "64",
                               "--transient-periods", "50", "--periods", "30"};
    QPushButton* follow = w.window.findChild<QPushButton*>("followOrbit");
    QPushButton* tongue = w.window.findChild<QPushButton*>("traceTongue");
    QLabel* said = w.window.findChild<QLabel*>("continuation");
    PictureView* picture = &w.window.PictureOfSweep();
    const QImage plain = picture->Image();
    EXPECT_FALSE(follow->isEnabled());
    EXPECT_FALSE(tongue->isEnabled());
    const auto column = [](double a3) { return 90 + PixelAlong(a3, 1.5, 2, 690); };
    const auto run = [](int i) { return VariedValue({Field::ea3, 1.5, 2, 60}, i); };
    // A run that is not locked offers nothing.
    const Outcome runs = RunTool(KELVORA_SWEEP, QStringList{"--separator", "."} + sweep + QStringList{"--runs", "-"});
    int unlocked = -1;
    for (std::size_t i = 1; i < runs.out.size() && unlocked < 0; ++i)
        if (Cells(runs.out[i])[3] == "not periodic")
            unlocked = static_cast<int>(i) - 1;
    ASSERT_GE(unlocked, 0);
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(column(run(unlocked)), 200));
    EXPECT_FALSE(follow->isEnabled());

    // The 1:1 run at A3 ≈ 1.6 followed down and up: the two branches the
    // tool follows from the same run, drawn over the tool's diagram.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(column(run(12)), 200));
    ASSERT_TRUE(follow->isEnabled());
    EXPECT_FALSE(tongue->isEnabled());
    QTest::mouseClick(follow, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.Continuing(); }, 60000));
    const QString a3 = QString::fromStdString(GeneralNumber(run(12), 17));
    const QStringList from = {"--a1", "3", "--a2", "5", "--a3", a3, "--steps-per-period", "64", "--transient-periods",
                              "50", "--period", "1"};
    EXPECT_EQ(ContinueTable("branch", from +
                            QStringList{"--along", "a3", "1.5", "--branch", file("down.csv"), "--bifurcations",
                                        file("downf.csv")}),
              0);
    EXPECT_EQ(ContinueTable("branch", from +
                            QStringList{"--along", "a3", "2", "--branch", file("up.csv"), "--bifurcations",
                                        file("upf.csv")}),
              0);
    EXPECT_EQ(picture->Image().convertToFormat(QImage::Format_RGB32),
              SweepToolPicture(sweep + QStringList{"--with-branches", file("down.csv"), "--with-branches",
                                                   file("up.csv"), "--with-branches", file("downf.csv"),
                                                   "--with-branches", file("upf.csv")}));
    EXPECT_NE(picture->Image(), plain);
    EXPECT_TRUE(w.LabelStartingWith("Готово: 60"));
    // Its bifurcations listed: the torus the tool locates.
    const Lines torus = SplitLines(Contents(file("upf.csv")));
    ASSERT_EQ(torus.size(), 2u);
    EXPECT_EQ(said->text().toStdString(),
              "Орбита периода 1 прослежена вниз до A3 = 1.5, вверх до A3 = 2. Бифуркации:\nтор при A3 = " +
                  FewestDigits(std::strtod(Cells(torus[1])[1].c_str(), nullptr)));

    // On a map, a 1:3 cell: its tongue's two fold curves, Отмена first.
    QTest::mouseClick(w.window.findChild<QCheckBox*>("map"), Qt::LeftButton);
    w.Type(w.Edit("to1"), "3");
    w.Spin("values1")->setValue(30);
    w.Type(w.Edit("from2"), "0.5");
    w.Type(w.Edit("to2"), "4");
    w.Spin("values2")->setValue(30);
    ASSERT_TRUE(w.Compute());
    const QImage map = picture->Image();
    EXPECT_EQ(said->text(), "");
    // Cells of 20 pixels from (90, 20): column 14 (A3 ≈ 2.22), row 17 from
    // the bottom (A2 ≈ 2.55).
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(90 + 14 * 20 + 10, 20 + (29 - 17) * 20 + 10));
    EXPECT_FALSE(follow->isEnabled());
    ASSERT_TRUE(tongue->isEnabled());
    QTest::mouseClick(tongue, Qt::LeftButton);
    EXPECT_TRUE(w.window.Continuing());
    EXPECT_FALSE(w.Button("&Вычислить")->isEnabled());
    QTest::mouseClick(w.Button("&Отмена"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.Continuing(); }, 2000));
    EXPECT_TRUE(w.LabelStartingWith("Прослеживание отменено"));
    EXPECT_EQ(picture->Image(), map);
    EXPECT_TRUE(w.Button("&Вычислить")->isEnabled());
    QTest::mouseClick(tongue, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.Continuing(); }, 60000));
    const QString v1 = QString::fromStdString(GeneralNumber(VariedValue({Field::ea3, 1.5, 3, 30}, 14), 17));
    const QString v2 = QString::fromStdString(GeneralNumber(VariedValue({Field::ea2, 0.5, 4, 30}, 17), 17));
    for (const auto& [to, name] : {std::pair{"1.5", "left.csv"}, std::pair{"3", "right.csv"}})
        EXPECT_EQ(ContinueTable("curve", {"--a1", "3", "--a2", v2, "--a3", v1, "--steps-per-period", "64",
                                 "--transient-periods", "50", "--period", "3", "--along", "a3", to, "--kind", "fold",
                                 "--second", "a2", "0.5", "4", "--curve", file(name)}),
                  0);
    EXPECT_EQ(picture->Image().convertToFormat(QImage::Format_RGB32),
              SweepToolPicture({"--a1", "3", "--vary", "a3", "1.5", "3", "30", "--vary", "a2", "0.5", "4", "30",
                                "--steps-per-period", "64", "--transient-periods", "50", "--periods", "30",
                                "--with-branches", file("left.csv"), "--with-branches", file("right.csv")}));
    EXPECT_EQ(said->text().toStdString(), "Границы языка периода 3: 2 кривые складок.");
    EXPECT_EQ(w.failures, std::vector<std::string>{});
}

TEST(ExplorerWindow, TheRunsPanelWrapsItsTextsToItsWidthAndNeverScrollsSideways)
{
    // The screen leaves the panel narrower than the run's plots: they
    // scroll, each on its own; the texts wrap and are seen from their first
    // letter, the followed orbit's too (its button, clicked, has the focus).
    Window w;
    SetUpOrbitSweep(w, "1.5", "2", 60, 50, 30);
    ASSERT_TRUE(w.Compute());
    QTest::mouseClick(&w.window.PictureOfSweep(), Qt::LeftButton, {},
                      QPoint(90 + PixelAlong(VariedValue({Field::ea3, 1.5, 2, 60}, 12), 1.5, 2, 690), 200));
    QPushButton* follow = w.window.findChild<QPushButton*>("followOrbit");
    ASSERT_TRUE(follow->isEnabled());
    QTest::mouseClick(follow, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.Continuing(); }, 60000));
    QLabel* said = w.window.findChild<QLabel*>("continuation");
    ASSERT_TRUE(said->text().startsWith("Орбита периода 1 прослежена"));
    QScrollArea* panel = nullptr;
    for (QScrollArea* area : w.window.findChildren<QScrollArea*>())
        if (area->widget() && area->widget()->isAncestorOf(said))
            panel = area;
    ASSERT_NE(panel, nullptr);
    QTest::qWait(50);
    const int width = panel->viewport()->width();
    ASSERT_LT(width, timePlotWidth);
    EXPECT_EQ(panel->horizontalScrollBar()->maximum(), 0);
    const QList<QLabel*> labels = panel->widget()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 3);  // the run's description, the whole run's box, the orbit's
    for (QLabel* label : labels) {
        EXPECT_FALSE(label->text().isEmpty());
        const QRect seen(label->mapTo(panel->viewport(), QPoint(0, 0)), label->size());
        EXPECT_GE(seen.left(), 0) << label->text().toStdString();
        EXPECT_LE(seen.right(), width) << label->text().toStdString();
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    }
    // The whole run's box, its caption a label of its own, is ticked by a
    // click on the caption as on the box.
    QCheckBox* wholeRun = w.window.findChild<QCheckBox*>("wholeRun");
    ASSERT_FALSE(wholeRun->isChecked());
    QTest::mouseClick(w.LabelStartingWith(QString::fromUtf8(explorer_texts::wholeRun)), Qt::LeftButton);
    EXPECT_TRUE(wholeRun->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.ShowingRun(); }, 60000));
}

TEST(ExplorerWindow, TheTonguesTextAgreesWithItsCountOfCurvesAndSaysEachCuspOnItsLine)
{
    const std::pair<std::size_t, const char*> counts[] = {
        {0, "0 кривых"}, {1, "1 кривая"}, {2, "2 кривые"}, {5, "5 кривых"}, {11, "11 кривых"}, {21, "21 кривая"}, {22, "22 кривые"}};
    for (const auto& [count, words] : counts) {
        TongueBoundaries tongue;
        tongue.curves.resize(count);
        EXPECT_EQ(TongueText(tongue, Field::ea3, Field::ea2), std::string("Границы языка периода 1: ") + words + " складок.");
    }
    // Above the cusps, no fold either way; below them, a cusp on one curve.
    TongueBoundaries above;
    above.openSides = {1.5, 2};
    EXPECT_EQ(TongueText(above, Field::ea3, Field::ea2),
              "Границы языка периода 1: 0 кривых складок.\nСкладки нет до A3 = 1.5.\nСкладки нет до A3 = 2.");
    TongueBoundaries below;
    below.curves.resize(1);
    below.curves[0].cusps.push_back({0.42, 1.04, {0, 0}});
    below.openSides = {2};
    EXPECT_EQ(TongueText(below, Field::ea3, Field::ea2),
              "Границы языка периода 1: 1 кривая складок.\nСкладки нет до A3 = 2.\nОстриё при A3 = 0.42, A2 = 1.04.");
}

TEST(ExplorerWindow, APitchforkOnAFollowedOrbitIsListedAsAPitchforkNotAFold)
{
    // The symmetric 1:3 orbit at A1 = 8, A2 = 2: its multiplier +1 at
    // A3 = 0.849030712, the branch going on through it.
    const Branch branch = FollowBranch(BranchOf({8, 2, 1.0, 256}, Field::ea3, 0.845, 3, {-1.81227, 0.20539}));
    ASSERT_EQ(branch.bifurcations.size(), 1u);
    const double at = branch.bifurcations[0].at.value;
    EXPECT_NEAR(at, 0.849030712, 1e-9);
    EXPECT_EQ(BranchesText({branch}, Field::ea3),
              "Орбита периода 3 прослежена вниз до A3 = 0.845. Бифуркации:\nвилка при A3 = " + FewestDigits(at));
}
