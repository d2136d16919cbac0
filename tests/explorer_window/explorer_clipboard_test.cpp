// The explorer's picture copied to the clipboard, as another program on the
// same X display reads it: run under a virtual X server.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "explorer_window/explorer_window.h"
#include "explorer_window/picture_view.h"

namespace {

// The clipboard's PNG as xclip reads it; the event loop runs meanwhile, so
// that the window can answer it.
QImage ReadByAnotherProgram()
{
    // Waiting through qWaitFor rather than waitForFinished matters: this process owns the
    // selection, and a blocked event loop would leave xclip without a reply until the 20 s limit.
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
    if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 20000))
        xclip.kill();
    const QByteArray err = xclip.readAllStandardError();
    if (!err.isEmpty())
        ADD_FAILURE() << err.toStdString();
    // Empty output, or bytes that do not decode as PNG, give a null image, which the test takes as
    // "no picture on the clipboard".
    return QImage::fromData(xclip.readAllStandardOutput(), "PNG");
}

}  // namespace

TEST(ExplorerClipboard, TheButtonARightClickAndCtrlCPutThePictureWhereAnotherProgramReadsIt)
{
    // Only the xcb platform puts the clipboard on the X display; under offscreen, say, xclip would
    // have nothing of this process to read.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ExplorerWindow window;
    std::vector<std::string> failures;
    // Failures are collected as text, so that no message box waits for an answer and the test can
    // compare the list.
    window.SetFailurePresenter([&](const QString&, const QString& text) { failures.push_back(text.toStdString()); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Selecting the old text first makes the typed keys replace it instead of adding to it.
    const auto type = [&](const char* name, const QString& text) {
        QLineEdit* edit = window.findChild<QLineEdit*>(name);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    type("ea1", "3");
    type("from1", "1.5");
    type("to1", "2");
    window.findChild<QSpinBox*>("values1")->setValue(12);
    window.findChild<QSpinBox*>("stepsPerPeriod")->setValue(64);
    QPushButton* copy = nullptr;
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->text() == "&Вычислить")
            QTest::mouseClick(b, Qt::LeftButton);
        if (b->text() == "Копировать рисунок")
            copy = b;
    }
    // Copying is possible only once a sweep is over, so the wait comes before the check that the
    // button is enabled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Running(); }, 60000));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(failures, std::vector<std::string>{});
    ASSERT_TRUE(copy->isEnabled());
    // Both pictures are brought to RGB32 before they are compared, so that a difference of pixel
    // format alone does not count.
    const QImage shown = window.PictureOfSweep().Image().convertToFormat(QImage::Format_RGB32);
    PictureView* picture = &window.PictureOfSweep();
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"the button", [&] { QTest::mouseClick(copy, Qt::LeftButton); }},
        {"a right click", [&] { QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(300, 200)); }},
        {"Ctrl+C on the picture",
         [&] {
             // The point (5, 5) lies in the margin, outside the plot area that begins at (90, 20).
             QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
             QTest::keyClick(picture, Qt::Key_C, Qt::ControlModifier);
         }},
    };
    for (const auto& [way, act] : ways) {
        // Text replaces the picture left by the way before; otherwise a way that copies nothing
        // would pass on its predecessor's picture.
        QGuiApplication::clipboard()->setText("before");
        ASSERT_TRUE(ReadByAnotherProgram().isNull()) << way;
        act();
        const QImage read = ReadByAnotherProgram();
        ASSERT_FALSE(read.isNull()) << way;
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), shown) << way;
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}
