// The failure box as the user sees it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>

#include "window/show_failure.h"

namespace {

// Puts the box up with `text` and hands it to `look` once it is on the
// screen; `look` dismisses it, or it is dismissed afterwards.
void WithFailureBox(const QString& text, const std::function<void(QMessageBox&)>& look)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        look(*box);
        seen = true;
        if (box->isVisible())
            box->done(0);
    });
    ShowFailureBox("kelvora", text);
    EXPECT_TRUE(seen);
}

QImage Pixels(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(FailureBox, ShowsTheTextAsTypedAndReadsNoFile)
{
    // A picture a text could point at, watched for being opened.
    QTemporaryDir dir;
    const QString picture = dir.filePath("green.png");
    QImage green(64, 64, QImage::Format_RGB32);
    green.fill(qRgb(1, 254, 3));  // a colour nothing else in the box has
    ASSERT_TRUE(green.save(picture));
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, picture.toLocal8Bit().constData(), IN_OPEN), 0);

    for (const QString& field : {QString("<b>1</b>"), QString("1&lt;2"), "<img src=\"" + picture + "\">"}) {
        const QString text = "'" + field + "' is not a valid floating point value.";
        WithFailureBox(text, [&](QMessageBox& box) {
            auto* shown = box.findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(shown, nullptr);
            // The same characters in the same place as a label that holds
            // plain text.
            QLabel plain(text);
            plain.setTextFormat(Qt::PlainText);
            plain.setFont(shown->font());
            plain.setPalette(shown->palette());
            plain.setAlignment(shown->alignment());
            plain.setWordWrap(shown->wordWrap());
            plain.setContentsMargins(shown->contentsMargins());
            plain.resize(shown->size());
            EXPECT_EQ(Pixels(*shown), Pixels(plain)) << field.toStdString();
            const QImage all = Pixels(box);
            for (int y = 0; y < all.height(); ++y)
                for (int x = 0; x < all.width(); ++x)
                    ASSERT_NE(all.pixel(x, y), qRgb(1, 254, 3)) << field.toStdString();
        });
    }
    inotify_event event {};
    EXPECT_EQ(read(watch, &event, sizeof event), -1) << "the picture was opened";
    close(watch);
}

TEST(FailureBox, ATextTooLongForTheScreenScrollsInsideItAndEnterDismissesIt)
{
    const QString text = "'1,5" + QString(300000, ' ') + "x' is not a valid floating point value.";
    WithFailureBox(text, [&](QMessageBox& box) {
        const QRect screen = box.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(box.frameGeometry())) << box.height();
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isVisible());
        EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
        // Every character reachable: the text is whole, and the scroll bar
        // reaches the end of it.
        auto* area = box.findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        auto* shown = box.findChild<QLabel*>("qt_msgbox_label");
        EXPECT_EQ(shown->text(), text);
        QScrollBar* bar = area->verticalScrollBar();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->maximum(), shown->height() - area->viewport()->height());
        bar->setValue(bar->maximum());
        EXPECT_EQ(shown->mapTo(area->viewport(), QPoint(0, shown->height())).y(), area->viewport()->height());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(box.isVisible());
    });
}

TEST(FailureBox, AShortTextStaysOneLineWithoutAScrollArea)
{
    WithFailureBox("Floating point division by zero.", [&](QMessageBox& box) {
        EXPECT_EQ(box.findChild<QScrollArea*>(), nullptr);
        auto* shown = box.findChild<QLabel*>("qt_msgbox_label");
        EXPECT_LT(shown->height(), 2 * shown->fontMetrics().height());
    });
}
