/*
 * Drives the main window with simulated clicks and keys and compares the listing, the plots, the
 * clipboard and the recorded failure texts with exact expected values. Most window tests change a
 * field or a setting, run a compute and then restore the defaults to see that the window still
 * works. They share one reference result, the last point for the default fields, which holds only
 * with the decimal comma set by the fixture. The tests at the end that use no window exercise the
 * failure guard, the chunked filling of a text box and the listing box on their own.
 */
#include "window_fixture.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>

#include "listing_box_support.h"
#include "platform/memory_headroom.h"
#include "support/image_checks.h"
#include "window/memo_listing.h"
#include "plot/qt/raster_image.h"

namespace {

// The default fields ask for 1000 points at a step of 0,1, so the last index is 999 and its time
// is 999 * 0,1 = 99,9. The fourth line, a single space, belongs to the point, so a listing without
// details has exactly four lines.
const QStringList lastPointOfDefaults = {"X[ 999 ]= 1,66915244409969", "Y[ 999 ]= -0,99219437977036",
                                         "t  [ 999 ]= 99,9", " "};

QImage ClipboardImage()
{
    return QGuiApplication::clipboard()->image();
}

}  // namespace

TEST_F(WindowTest, StartState)
{
    EXPECT_EQ(window->size(), QSize(894, 561));
    EXPECT_EQ(window->windowTitle(),
              QString::fromUtf8("Программа для изучения работы модернизированного генератора Ван-дер-Поля"));
    struct Control {
        QWidget* widget;
        QRect geometry;
    };
    // Rectangles are x, y, width and height within the parent. Widgets are compared whole, while
    // the labels further down are compared by position only, so a label's size may vary with the
    // fonts without failing the test.
    const Control controls[] = {
        {window->iimg, {8, 8, 385, 281}},     {window->iimg2, {400, 8, 489, 401}},
        {window->mmemo, {16, 296, 193, 257}}, {window->ex0, {288, 296, 89, 21}},
        {window->ey0, {288, 320, 89, 21}},    {window->eh, {288, 352, 89, 21}},
        {window->ek, {288, 376, 89, 21}},     {window->ea1, {288, 408, 89, 21}},
        {window->ea2, {288, 432, 89, 21}},    {window->ea3, {288, 456, 89, 21}},
        {window->cdat, {264, 488, 137, 17}},  {window->Image1, {472, 424, 313, 57}},
        {window->Bevel1, {472, 496, 313, 41}}, {window->bOk, {480, 504, 91, 25}},
        {window->bhelp, {576, 504, 105, 25}}, {window->bclose, {686, 504, 91, 25}},
    };
    for (const Control& c : controls)
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->metaObject()->className();
    const std::pair<QLabel*, QPoint> labels[] = {
        {window->Label9, {232, 293}}, {window->Label10, {232, 317}}, {window->Label1, {232, 349}},
        {window->Label2, {232, 373}}, {window->Label3, {224, 406}},  {window->Label4, {224, 430}},
        {window->Label5, {224, 454}}, {window->Label6, {240, 520}},  {window->Label7, {224, 538}},
    };
    for (const auto& [label, position] : labels)
        EXPECT_EQ(label->pos(), position) << label->text().toStdString();
    EXPECT_EQ(window->Label1->text(), "h = ");
    EXPECT_EQ(window->Label1->font().pixelSize(), 19);
    EXPECT_EQ(window->Label6->text(), QString::fromUtf8("( Ограничение:  A2>=0 )"));
    EXPECT_EQ(window->Label7->text(), QString::fromUtf8("( Ограничение:  0.1<= A3 <=10 )"));
    EXPECT_EQ(window->Label6->font().pixelSize(), 11);

    EXPECT_EQ(window->ex0->text(), "0,01");
    EXPECT_EQ(window->ey0->text(), "0,01");
    EXPECT_EQ(window->eh->text(), "0,1");
    EXPECT_EQ(window->ek->text(), "1000");
    EXPECT_EQ(window->ea1->text(), "1,5");
    EXPECT_EQ(window->ea2->text(), "5,0");
    EXPECT_EQ(window->ea3->text(), "5,0");
    EXPECT_FALSE(window->cdat->isChecked());
    EXPECT_EQ(window->cdat->text(), QString::fromUtf8("Показывать детали"));
    EXPECT_EQ(window->mmemo->document()->blockCount(), 1);
    EXPECT_EQ(window->mmemo->toPlainText(), "");
    EXPECT_EQ(window->mmemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window->mmemo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window->mmemo->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Before the first compute the plots have no surface at all. That differs from the blank white
    // picture left by a failed compute, and CopyingAPlot depends on the difference.
    EXPECT_FALSE(window->iimg->Picture().HasSurface());
    EXPECT_FALSE(window->iimg2->Picture().HasSurface());
    EXPECT_EQ(QApplication::focusWidget(), window->bOk);
    EXPECT_TRUE(window->bOk->isDefault());
    EXPECT_EQ(window->bOk->text(), QString::fromUtf8("&Вычислить"));
    EXPECT_EQ(window->bhelp->text(), QString::fromUtf8("&О программе"));
    EXPECT_EQ(window->bclose->text(), QString::fromUtf8("&Закрыть"));
    // The pixmap keeps its own 323 by 64 pixels although the control is 313 by 57; the scaling
    // happens when the label is drawn.
    EXPECT_EQ(window->Image1->pixmap().size(), QSize(323, 64));

    // Tool tips on h and k only, hidden after 2.5 s.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child == window->eh || child == window->ek)
            continue;
        EXPECT_TRUE(child->toolTip().isEmpty()) << child->metaObject()->className();
    }
    EXPECT_EQ(window->eh->toolTip(), "Point of step");
    EXPECT_EQ(window->ek->toolTip(), "Quantity of steps");
    EXPECT_EQ(window->eh->toolTipDuration(), 2500);
    EXPECT_EQ(window->ek->toolTipDuration(), 2500);
}

TEST_F(WindowTest, ComputeByTheButton)
{
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    EXPECT_EQ(Listing(), lastPointOfDefaults);
    EXPECT_TRUE(failures.empty());
    ASSERT_TRUE(window->iimg->Picture().HasSurface());
    // Pure red must appear somewhere in the time plot and pure blue in the phase plot. This shows
    // that curves were drawn, not merely that surfaces were created.
    EXPECT_TRUE(HasColor(ImageOf(window->iimg->Picture()), 0xFFFF0000));
    EXPECT_TRUE(HasColor(ImageOf(window->iimg2->Picture()), 0xFF0000FF));
}

TEST_F(WindowTest, EnterComputesFromFieldsAndTheCheckBoxOnly)
{
    for (QWidget* source : {static_cast<QWidget*>(window->ek), static_cast<QWidget*>(window->ey0),
                            static_cast<QWidget*>(window->cdat)}) {
        // The placeholder text makes a missed compute visible: without it, the second and third
        // rounds would pass on the listing left by the round before.
        window->mmemo->setPlainText("old");
        source->setFocus();
        QTest::keyClick(source, Qt::Key_Return);
        EXPECT_EQ(Listing(), lastPointOfDefaults) << source->metaObject()->className();
    }
    // In the listing box Enter only starts a new line.
    window->mmemo->setPlainText("old");
    window->mmemo->setFocus();
    window->mmemo->moveCursor(QTextCursor::End);
    QTest::keyClick(window->mmemo, Qt::Key_Return);
    // The new line shows as an empty last entry, because splitting "old" and a line feed gives two
    // parts. A compute here would have replaced the text with the four lines of the last point.
    EXPECT_EQ(Listing(), (QStringList{"old", ""}));
}

TEST_F(WindowTest, EnterAndSpaceOnButtonsAndTheAccelerator)
{
    window->bhelp->setFocus();
    QTest::keyClick(window->bhelp, Qt::Key_Return);
    // Five lines are the About text. Had Enter run Compute instead, there would be four, so the
    // count tells which button was pressed.
    EXPECT_EQ(Listing().size(), 5);

    window->bOk->setFocus();
    QTest::keyClick(window->bOk, Qt::Key_Space);
    EXPECT_EQ(Listing(), lastPointOfDefaults);

    window->cdat->setFocus();
    QTest::keyClick(window->cdat, Qt::Key_Space);
    EXPECT_TRUE(window->cdat->isChecked());

    // An accelerator presses its button the way a click would, after the
    // button has been shown pressed for a moment.
    window->mmemo->clear();
    // The key codes are the Unicode values of the capital Cyrillic letters that follow the
    // ampersand in the button captions. With details on, 1000 points give 4 * 1000 + 8 = 4008
    // lines. The click comes later, through the event loop, so the result has to be waited for.
    QTest::sendKeyEvent(QTest::Click, window, static_cast<Qt::Key>(0x0412), QString::fromUtf8("в"),
                        Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Listing().size() == 4008; }, 2000));

    QTest::sendKeyEvent(QTest::Click, window, static_cast<Qt::Key>(0x041E), QString::fromUtf8("о"),
                        Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Listing().size() == 5; }, 2000));

    QTest::sendKeyEvent(QTest::Click, window, static_cast<Qt::Key>(0x0417), QString::fromUtf8("з"),
                        Qt::AltModifier);
    // Nothing may touch the window after this point: closing deletes it, and the null QPointer is
    // the only sign left to test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));  // closed and gone
}

TEST_F(WindowTest, AltWithALetterThatIsNoAcceleratorTypesNothing)
{
    for (QWidget* target : {static_cast<QWidget*>(window->ex0), static_cast<QWidget*>(window->mmemo)}) {
        target->setFocus();
        for (Qt::Key key : {Qt::Key_D, Qt::Key_X, Qt::Key_1})
            QTest::keyClick(target, key, Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(0x0424), QString::fromUtf8("ф"),
                            Qt::AltModifier);
    }
    EXPECT_EQ(window->ex0->text(), "0,01");
    EXPECT_EQ(window->mmemo->toPlainText(), "");
    // A stray character in the field would make this compute fail to read the number, so a clean
    // run confirms once more that nothing was typed.
    window->ex0->setFocus();
    QTest::keyClick(window->ex0, Qt::Key_Return);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(Listing(), lastPointOfDefaults);
}

TEST_F(WindowTest, ComputeLooksLikeTheDefaultButtonWheneverEnterPressesIt)
{
    // Enter runs Compute from the fields, the check box and Compute itself;
    // on the other buttons it presses them; in the listing it starts a line.
    struct Case {
        QWidget* focus;
        QPushButton* defaultButton;
    };
    // The order matters at the end: the last field comes right after the listing box, so it shows
    // that Compute becomes the default again after no button was.
    const Case cases[] = {
        {window->ex0, window->bOk},  {window->ea3, window->bOk},     {window->cdat, window->bOk},
        {window->bOk, window->bOk},  {window->bhelp, window->bhelp}, {window->bclose, window->bclose},
        {window->mmemo, nullptr},    {window->ek, window->bOk},
    };
    for (const Case& c : cases) {
        c.focus->setFocus();
        for (QPushButton* button : {window->bOk, window->bhelp, window->bclose})
            EXPECT_EQ(button->isDefault(), button == c.defaultButton) << c.focus->metaObject()->className();
    }
    // And it is drawn so.
    window->ex0->setFocus();
    // Compute has the focus in neither picture, so a difference between the two comes from its
    // default look and not from a focus mark.
    const QImage asDefault = window->bOk->grab().toImage();
    window->mmemo->setFocus();
    EXPECT_NE(window->bOk->grab().toImage(), asDefault);
}

TEST_F(WindowTest, EnterOnCloseClosesTheWindow)
{
    window->bclose->setFocus();
    QTest::keyClick(window->bclose, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));
}

TEST_F(WindowTest, EscapeDoesNothing)
{
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    window->ea1->setFocus();
    // Escape goes once to a field and once to the window itself, since a dialog-like window could
    // react to either. The listing, the field and the focus must all stay as they were.
    QTest::keyClick(window->ea1, Qt::Key_Escape);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Listing(), lastPointOfDefaults);
    EXPECT_EQ(window->ea1->text(), "1,5");
    EXPECT_EQ(QApplication::focusWidget(), window->ea1);
}

TEST_F(WindowTest, TabOrderWrapsAround)
{
    const QList<QWidget*> order = {window->bOk, window->bclose, window->mmemo, window->eh,
                                   window->ek,  window->ea1,    window->ea2,   window->ea3,
                                   window->bhelp, window->ex0,  window->ey0,   window->cdat};
    // The walk relies on the focus starting on Compute, which is order[0]. With twelve controls,
    // steps 1 to 11 reach order[1] to order[11], and step 12 gives 12 % 12 = 0, back on Compute.
    // The Backtab after it must then land on the last entry.
    for (qsizetype i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i % order.size()]) << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), window->cdat);
}

TEST_F(WindowTest, ABadFieldShowsItsMessageAndTheWindowStaysUsable)
{
    QTest::mouseClick(window->bOk, Qt::LeftButton);  // something to clear away
    for (QLineEdit* field : {window->ea1, window->ex0, window->ey0}) {
        const QString good = field->text();
        field->setText("abc");
        failures.clear();
        QTest::mouseClick(window->bOk, Qt::LeftButton);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].caption, "kelvora");
        EXPECT_EQ(failures[0].text, "'abc' is not a valid floating point value.");
        // The earlier listing and both plots are gone after the failure, so a user cannot take old
        // results for those of the bad input. The plots are white pictures now, not missing ones.
        EXPECT_EQ(window->mmemo->toPlainText(), "");
        EXPECT_TRUE(AllWhite(ImageOf(window->iimg->Picture())));
        EXPECT_TRUE(AllWhite(ImageOf(window->iimg2->Picture())));
        // Each field is put back before the next is spoiled; otherwise a later round could report
        // the earlier field, and the compute below could not succeed.
        field->setText(good);
        QTest::mouseClick(window->bOk, Qt::LeftButton);
        EXPECT_EQ(Listing(), lastPointOfDefaults);
    }
    // An empty field is not read as zero. It fails like other text that is no number, with nothing
    // between the quotes.
    window->ea1->setText("");
    failures.clear();
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, "'' is not a valid floating point value.");
}

TEST_F(WindowTest, PastedFieldTextsAreReadWholeHoweverLong)
{
    // Beyond the 32,767 characters a line edit keeps by default, where a cut
    // text would still read as a number.
    const QString longA2 = "0," + QString(33000, '0') + "x";
    const QString longK = QString(32766, ' ') + "2000";
    for (auto [field, text] : {std::pair{window->ea2, longA2}, std::pair{window->ek, longK}}) {
        field->clear();
        field->setFocus();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), text);
    }
    // With the count back at 1000, the bad second coefficient is the only field left that can
    // fail, so the message must quote all of it.
    window->ek->setText("1000");
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, "'" + longA2 + "' is not a valid floating point value.");

    window->ea2->setText("5,0");
    window->ek->setText(longK);
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    // The count is still 1 from the failure above, so this compute added none. Leading spaces are
    // accepted, and index 1999 shows that 2000 was read.
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(Listing().first(), "X[ 1999 ]= -0,80561316770435");
}

TEST_F(WindowTest, DecimalPointSettingFailsOnTheCommaDefaults)
{
    window->decimalSeparator = std::string(".");
    window->ek->setFocus();
    QTest::keyClick(window->ek, Qt::Key_Return);
    ASSERT_EQ(failures.size(), 1u);
    // All the fields with a comma are wrong now, yet only one message appears: the first failed
    // conversion ends the compute. 1,5 is the text of ea1, so that field is read before the others
    // that hold a comma.
    EXPECT_EQ(failures[0].text, "'1,5' is not a valid floating point value.");
    EXPECT_EQ(window->mmemo->toPlainText(), "");
    // The point count has no separator and is left alone. Once the others use a point, the same
    // value as in the default run comes back, written with a point as well.
    for (QLineEdit* field : {window->ex0, window->ey0, window->eh, window->ea1, window->ea2, window->ea3})
        field->setText(field->text().replace(',', '.'));
    QTest::keyClick(window->ek, Qt::Key_Return);
    EXPECT_EQ(window->mmemo->toPlainText().split('\n').first(), "X[ 999 ]= 1.66915244409969");
}

TEST_F(WindowTest, OnePointFailsInTheTimePlot)
{
    window->ek->setText("1");
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    ASSERT_EQ(failures.size(), 1u);
    // A single point is accepted as input but fails in the compute. No listing is left, and both
    // pictures end up white, not just the one that failed.
    EXPECT_EQ(failures[0].text, "Floating point division by zero.");
    EXPECT_EQ(window->mmemo->toPlainText(), "");
    EXPECT_TRUE(AllWhite(ImageOf(window->iimg->Picture())));
    EXPECT_TRUE(AllWhite(ImageOf(window->iimg2->Picture())));
    window->ek->setText("1000");
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(Listing(), lastPointOfDefaults);
}

TEST_F(WindowTest, AFailureKeepsTheLinesListedBeforeIt)
{
    // A step of 10 instead of 0,1 makes the values grow until they overflow. Details must be on,
    // since they are what puts lines into the box before the failure.
    window->eh->setText("10");
    window->cdat->setChecked(true);
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, "Floating point overflow.");
    EXPECT_EQ(Listing().size(), 11);
    EXPECT_EQ(Listing().last(), " ");
    // Lines are counted from 0, so the last of eleven is 10. The cursor follows the listing even
    // when it ends early.
    EXPECT_EQ(CursorLine(), 10);  // at the last line
}

TEST_F(WindowTest, AboutReplacesTheListingAndKeepsThePlots)
{
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    // The copies own their pixels, so the comparison below is with what was drawn before About and
    // not with whatever the picture holds by then.
    const QImage time = ImageOf(window->iimg->Picture()).copy();
    const QImage phase = ImageOf(window->iimg2->Picture()).copy();
    QTest::mouseClick(window->bhelp, Qt::LeftButton);
    EXPECT_EQ(Listing(),
              (QStringList{QString::fromUtf8(" Название: Kelvora - программа для изучения работы "
                                             "модернизированного генератора Ван-дер-Поля"),
                           QString::fromUtf8(" Операционная система: Windows"), " ",
                           QString::fromUtf8(" Версия: 1.1.0.0"),
                           QString::fromUtf8(" Сайт: нет")}));
    EXPECT_EQ(ImageOf(window->iimg->Picture()), time);
    EXPECT_EQ(ImageOf(window->iimg2->Picture()), phase);
}

TEST_F(WindowTest, CopyingAPlot)
{
    // The clipboard starts with a text so that an empty one afterwards proves the click acted:
    // copying a plot that has no picture clears the clipboard rather than leaving the old content.
    // Some platforms report that as no data object, others as one without formats.
    QGuiApplication::clipboard()->setText("something else");
    QTest::mouseClick(window->iimg2, Qt::LeftButton);
    const QMimeData* empty = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(empty == nullptr || empty->formats().isEmpty());

    QTest::mouseClick(window->bOk, Qt::LeftButton);
    QTest::mouseClick(window->iimg2, Qt::LeftButton);
    const QImage copied = ClipboardImage();
    EXPECT_EQ(copied.size(), QSize(489, 401));
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), ImageOf(window->iimg2->Picture()));

    // A right click copies nothing.
    QGuiApplication::clipboard()->setText("kept");
    QTest::mouseClick(window->iimg, Qt::RightButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");

    QTest::mouseClick(window->iimg2, Qt::LeftButton);
    // The copy must be a snapshot. A new coefficient changes the plot, while the clipboard still
    // holds the picture taken before.
    window->ea1->setText("0,3");
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    EXPECT_NE(ImageOf(window->iimg2->Picture()), copied.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(ClipboardImage().convertToFormat(QImage::Format_RGB32), copied.convertToFormat(QImage::Format_RGB32));

    window->ea1->setText("abc");
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    QTest::mouseClick(window->iimg, Qt::LeftButton);
    // After a failed compute there is a white picture, so the click copies it at the time plot's
    // full 385 by 281 pixels, unlike the click before the first compute.
    EXPECT_EQ(ClipboardImage().size(), QSize(385, 281));
    EXPECT_TRUE(AllWhite(ClipboardImage().convertToFormat(QImage::Format_RGB32)));
}

TEST_F(WindowTest, AListingThatRunsOutOfMemoryKeepsItsLinesAndTheWindowWorks)
{
    // The series fit; by the listing's first check, 300 MB are left of
    // 24 GB, inside the reserve the program leaves to the system.
    int probes = 0;
    // The first call answers 4 GB, which lets the compute start; later calls answer 300 MB. The
    // counter never returns to 1, so the real probe must be put back before the next compute, or
    // that one would see 300 MB from its first call.
    window->memoryProbe = [&] {
        const std::uint64_t available = ++probes == 1 ? std::uint64_t{4} << 30 : std::uint64_t{300} << 20;
        return std::vector<MemoryLimit>{SystemMemoryLimit(available, std::uint64_t{24} << 30)};
    };
    window->ek->setText("2000");
    window->cdat->setChecked(true);
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    window->memoryProbe = SystemMemoryLimits;
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, "Out of memory.");
    // The full listing would have 4 * 2000 + 8 = 8008 lines. The 4096 kept are 16 whole chunks of
    // 256 lines, or 1024 points of four lines, so the refusal comes between chunks and leaves no
    // half-written point.
    EXPECT_EQ(Listing().size(), 4096);
    EXPECT_EQ(Listing().first(), "X[ 0 ]= 0,01");
    EXPECT_TRUE(AllWhite(ImageOf(window->iimg->Picture())));

    window->ek->setText("1000");
    window->cdat->setChecked(false);
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(Listing(), lastPointOfDefaults);
}

TEST_F(WindowTest, TheLargestPointCountFailsCleanly)
{
    // This is the largest value of a 32-bit signed integer, so it still reads as a number, and the
    // failure comes from the size of the work. The text is the one the guard shows for
    // std::bad_alloc, not the "Out of memory." of a refused listing.
    window->ek->setText("2147483647");
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, "External exception EEFFACE.");
    EXPECT_EQ(window->mmemo->toPlainText(), "");
    window->ek->setText("1000");
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    EXPECT_EQ(Listing(), lastPointOfDefaults);
}

TEST(ShowFailure, PeriodRuleAndTheTextOfAnythingElseThrown)
{
    std::vector<QString> shown;
    FailureGuard guard;
    guard.presenter = [&](const QString&, const QString& text) { shown.push_back(text); };
    // The guard ends a message with a period unless it already ends with one or with a bracket,
    // and an empty message stays empty. A thrown int gives an empty text, and std::bad_alloc has a
    // fixed one of its own. The last case shows the period being added.
    guard.Run([] { throw Exception("Ends with a bracket)"); });
    guard.Run([] { throw Exception("Ends with a period."); });
    guard.Run([] { throw Exception(""); });
    guard.Run([] { throw 42; });
    guard.Run([] { throw std::bad_alloc(); });
    guard.Run([] { throw EZeroDivide(); });
    EXPECT_EQ(shown, (std::vector<QString>{"Ends with a bracket)", "Ends with a period.", "", "",
                                           "External exception EEFFACE.",
                                           "Floating point division by zero."}));
}

TEST(MemoListing, AnAllocationFailureEndsTheListingWithOutOfMemoryAndKeepsItsLines)
{
    // The N-th chunk fails to go into the box as an allocation would: while
    // lines are appended, when the last chunk goes in, and on the way out of
    // another failure (where a second failure must not end the program).
    enum class Ending { appending, finishing, unwinding };
    struct Case {
        Ending ending;
        int failingChunk;
        int linesKept;
        const char* failure;
    };
    // A chunk is 256 lines. If the third fails, 2 * 256 = 512 lines remain; if the first fails,
    // none do. With 300 lines the second chunk holds the last 44, so its failure leaves 256. The
    // final case names a third chunk that never comes, so all 300 lines are kept while the
    // overflow passes through.
    const Case cases[] = {
        {Ending::appending, 3, 512, "Out of memory"},
        {Ending::appending, 1, 0, "Out of memory"},
        {Ending::finishing, 2, 256, "Out of memory"},
        {Ending::unwinding, 2, 256, "Floating point overflow"},
        {Ending::unwinding, 3, 300, "Floating point overflow"},
    };
    for (const Case& c : cases) {
        QPlainTextEdit memo;
        std::string failure;
        try {
            int chunks = 0;
            MemoListing listing(&memo, SystemMemoryLimits, [&] {
                // The hook throws before its chunk is in the box, so the failing chunk is lost
                // whole and the ones before it stay.
                if (++chunks == c.failingChunk)
                    throw std::bad_alloc();
            });
            const int lines = c.ending == Ending::appending ? 1000 : 300;
            for (int n = 0; n < lines; ++n)
                listing.AppendLine("line " + std::to_string(n));
            if (c.ending == Ending::finishing)
                listing.Finish();
            else
                throw EOverflow();
        } catch (const Exception& thrown) {
            // The listing has been destroyed by now, so the box, declared outside the try block,
            // already holds the lines written on the way out.
            failure = thrown.Message();
        }
        EXPECT_EQ(failure, c.failure);
        const QString text = memo.toPlainText();
        // An empty box counts as no lines here; counting line feeds plus one would make it one.
        EXPECT_EQ(text.isEmpty() ? 0 : text.count('\n') + 1, c.linesKept);
        if (c.linesKept > 0) {
            EXPECT_TRUE(text.endsWith(QString("line %1").arg(c.linesKept - 1)));
        }
    }
}

TEST(ListingBox, LinesAcrossBlocksReadScrollAndCopyAsOneBlockPerLine)
{
    // Around the 256 lines a block holds: one short, exactly one, one over,
    // two and a part.
    for (int count : {255, 256, 257, 513}) {
        const QStringList lines = NumberedLines(count);
        ListingBox box;
        Fill(box, lines);
        // A standard text box with one block per line serves as the reference: both boxes have the
        // same size and wrap mode, so their scroll ranges must agree if the blocks of many lines
        // are counted line by line.
        QPlainTextEdit perLine;
        ShowAsTheListingBox(perLine);
        for (const QString& line : lines)
            perLine.appendPlainText(line);
        perLine.moveCursor(QTextCursor::End);
        perLine.ensureCursorVisible();
        QApplication::processEvents();
        EXPECT_EQ(box.toPlainText().split('\n'), lines) << count;
        // The scroll bar spans every line, scrolled to the last.
        EXPECT_EQ(box.verticalScrollBar()->maximum(), perLine.verticalScrollBar()->maximum()) << count;
        EXPECT_EQ(box.verticalScrollBar()->value(), perLine.verticalScrollBar()->value()) << count;

        // A new font lays the box out anew; the scroll bar still spans every line.
        const int maximum = box.verticalScrollBar()->maximum();
        QFont font = box.font();
        font.setPixelSize(24);
        box.setFont(font);
        perLine.setFont(font);
        QApplication::processEvents();
        EXPECT_EQ(box.verticalScrollBar()->maximum(), perLine.verticalScrollBar()->maximum()) << count;
        // Without this check the two equal maximums could both be stale values from before the
        // font change.
        EXPECT_NE(box.verticalScrollBar()->maximum(), maximum) << count;

        // A selection from line 250 to the end, across the blocks, copies as
        // plain lines.
        QTextCursor selection = AtLine(box, 250);
        selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        box.setTextCursor(selection);
        box.copy();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), lines.mid(250).join('\n')) << count;
    }
}

TEST_F(WindowTest, ALineTypedBetweenTwoComputesStaysOutOfTheSecond)
{
    window->ek->setText("100");
    window->cdat->setChecked(true);
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    const QStringList first = Listing();
    // With details on, 100 points give 4 * 100 + 8 = 408 lines, numbered 0 to 407.
    ASSERT_EQ(first.size(), 408);
    window->mmemo->setFocus();
    QTest::keyClick(window->mmemo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(window->mmemo, Qt::Key_Return);
    QTest::keyClicks(window->mmemo, "typed");
    EXPECT_EQ(Listing(), first + QStringList{"typed"});
    // The typed line is the 409th, number 408. After the second compute the cursor must be back on
    // 407, which shows that the box was emptied and not appended to.
    EXPECT_EQ(CursorLine(), 408);

    QTest::mouseClick(window->bOk, Qt::LeftButton);
    EXPECT_EQ(Listing(), first);
    EXPECT_EQ(CursorLine(), 407);
}
