// On the real X11 platform (under Xvfb): the window opens at its size with its
// caption, and a click on the phase plot puts the picture on the X clipboard
// where other programs can take it; the listing box takes X11's key bindings.
#include "window_fixture.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStyleHints>
#include <QWindow>

#include "listing_box_support.h"
#include "plot/qt/raster_image.h"

namespace {

// Runs a command while the event loop keeps answering the X server, which
// is what lets another program read a clipboard this process owns.
QByteArray RunWhileServing(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    QElapsedTimer timer;
    timer.start();
    while (!process.waitForFinished(10) && timer.elapsed() < 10000)
        QCoreApplication::processEvents();
    return process.readAllStandardOutput();
}

}  // namespace

TEST_F(WindowTest, RealWindowAndXClipboard)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    EXPECT_EQ(window->windowHandle()->geometry().size(), QSize(894, 561));
    EXPECT_EQ(window->windowHandle()->title(),
              QString::fromUtf8("Программа для изучения работы модернизированного генератора Ван-дер-Поля"));

    QTest::mouseClick(window->bOk, Qt::LeftButton);
    QTest::mouseClick(window->iimg2, Qt::LeftButton);
    const QByteArray targets = RunWhileServing("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"});
    EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
    const QByteArray png = RunWhileServing("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
    const QImage pasted = QImage::fromData(png, "PNG");
    EXPECT_EQ(pasted.size(), QSize(489, 401));
    EXPECT_EQ(pasted.convertToFormat(QImage::Format_RGB32), ImageOf(window->iimg2->Picture()));
}

TEST(ListingBox, TripleClickAndCtrlKActOnOneLineInsideABlock)
{
    const QStringList lines = NumberedLines(300);
    ListingBox box;
    Fill(box, lines);
    box.setFocus();
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());  // no click before
    // Line 254, in view near the end of the first block.
    box.setTextCursor(AtLine(box, 254));
    box.ensureCursorVisible();
    const QPoint point = box.cursorRect().center() + QPoint(3, 0);
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mousePress(box.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_EQ(box.textCursor().selectedText(), "line 254");

    // Ctrl+K (the X11 binding) from "li|ne 100" to the end of that line only.
    QTextCursor cursor = AtLine(box, 100);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    box.setTextCursor(cursor);
    QTest::keyClick(&box, Qt::Key_K, Qt::ControlModifier);
    QStringList expected = lines;
    expected[100] = "li";
    EXPECT_EQ(box.toPlainText().split('\n'), expected);
    // At the end of a line there is nothing left to delete.
    QTest::keyClick(&box, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText().split('\n'), expected);
}
