// Texts into the fields and the listing box from the clipboard, and out of
// the box to it, weighed against the memory first.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include "window_fixture.h"

namespace {

// A machine with `left` bytes of memory still available.
MemoryProbe Leaving(std::uint64_t left)
{
    return [left] {
        const std::uint64_t total = std::uint64_t{24} << 30;
        return std::vector<MemoryLimit>{SystemMemoryLimit(left + SystemMemoryLimit(0, total).reserve, total)};
    };
}

class ClipboardMemoryTest : public WindowTest {
protected:
    // A text of a million characters on the clipboard: 128 MB in a field,
    // 96 MB in the listing box, 6 MB taken out of the box.
    const QString million = QString("1,5 x\n").repeated(1000000 / 6 + 1).left(1000000);

    // Opens the control's context menu and triggers its action `name` (the
    // field's, which have no names, by their text).
    void TriggerFromMenu(QWidget* control, const char* name)
    {
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(control, &menuEvent);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* action = menu->findChild<QAction*>(name);
        for (QAction* candidate : menu->actions())
            if (!action && candidate->text().startsWith("&Paste"))
                action = candidate;
        ASSERT_NE(action, nullptr);
        action->trigger();
        menu->close();
    }
};

}  // namespace

TEST_F(ClipboardMemoryTest, APasteThatDoesNotFitIsRefusedAndTheControlKeepsItsText)
{
    QGuiApplication::clipboard()->setText(million);
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    const QString listing = window->mmemo->toPlainText();
    struct Case {
        QWidget* control;
        std::function<QString()> text;
        std::uint64_t enough;
    };
    const Case cases[] = {
        {window->ea1, [this] { return window->ea1->text(); }, 128'000'000},
        {window->mmemo, [this] { return window->mmemo->toPlainText(); }, 96'000'000},
    };
    for (const Case& c : cases) {
        const QString before = c.text();
        for (const bool fromMenu : {false, true}) {
            window->memoryProbe = Leaving(c.enough - 1);
            failures.clear();
            c.control->setFocus();
            if (fromMenu)
                TriggerFromMenu(c.control, "edit-paste");
            else
                QTest::keyClick(c.control, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(failures.size(), 1u) << c.control->objectName().toStdString();
            EXPECT_EQ(failures[0].text, "Out of memory.");
            EXPECT_EQ(c.text(), before);
        }
        // With the memory for it, the paste goes in as before.
        window->memoryProbe = Leaving(c.enough);
        failures.clear();
        QTest::keyClick(c.control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c.control, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(failures.empty());
        EXPECT_EQ(c.text(), million);
    }
    EXPECT_FALSE(listing.isEmpty());
}

TEST_F(ClipboardMemoryTest, ACopyThatDoesNotFitIsRefusedAndTheClipboardKeepsItsText)
{
    window->ek->setText("100000");
    window->cdat->setChecked(true);
    QTest::mouseClick(window->bOk, Qt::LeftButton);
    const QString listing = window->mmemo->toPlainText();
    ASSERT_GT(listing.size(), 1000000);
    window->mmemo->setFocus();
    QTest::keyClick(window->mmemo, Qt::Key_A, Qt::ControlModifier);
    const std::uint64_t enough = static_cast<std::uint64_t>(listing.size()) * 6;
    for (const char* action : {"Ctrl+C", "Ctrl+X", "edit-copy", "edit-cut"}) {
        QGuiApplication::clipboard()->setText("before");
        window->memoryProbe = Leaving(enough - 1);
        failures.clear();
        if (action[0] == 'C')
            QTest::keyClick(window->mmemo, action[5] == 'C' ? Qt::Key_C : Qt::Key_X, Qt::ControlModifier);
        else
            TriggerFromMenu(window->mmemo, action);
        ASSERT_EQ(failures.size(), 1u) << action;
        EXPECT_EQ(failures[0].text, "Out of memory.");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << action;
        EXPECT_EQ(window->mmemo->toPlainText(), listing) << action;
    }
    // With the memory for it, the copy holds the listing with line feeds.
    window->memoryProbe = Leaving(enough);
    failures.clear();
    QTest::keyClick(window->mmemo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), listing);
    // Handed to another program only while there is memory for that too.
    window->memoryProbe = Leaving(static_cast<std::uint64_t>(listing.size()) * 4 - 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    EXPECT_TRUE(failures.empty());
    window->memoryProbe = SystemMemoryLimits;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), listing);
}
