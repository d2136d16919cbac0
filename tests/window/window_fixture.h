/*
 * Gives each test a fresh window and deletes it afterwards, so field texts and settings do not
 * carry over. A failing compute puts its message into `failures` instead of waiting for a user,
 * and Listing and CursorLine read the outcome back from the listing box.
 */
#pragma once
// A shown main window with the failure box replaced by a recorder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <ostream>
#include <string>
#include <vector>

#include "window/Umain.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

struct ShownFailure {
    QString caption;
    QString text;
};

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::setApplicationName("kelvora");
        window = new TfMain;
        window->decimalSeparator = std::string(",");
        window->guard.presenter = [this](const QString& caption, const QString& text) {
            failures.push_back({caption, text});
        };
        // Closing now deletes the window and so nulls the QPointer. Tests wait for that, and the
        // delete in TearDown then does nothing.
        window->setAttribute(Qt::WA_DeleteOnClose);
        fMain = window;
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override
    {
        delete window.data();
        fMain = nullptr;
    }

    QStringList Listing() const
    {
        return window->mmemo->toPlainText().split(QChar('\n'));
    }

    // The line of the listing box the text cursor is on, counted from 0.
    int CursorLine() const
    {
        const QTextCursor cursor = window->mmemo->textCursor();
        // One text block can hold many lines, so the line within the block is added to the block's
        // first line number.
        const QTextLine line = cursor.block().layout()->lineForTextPosition(cursor.positionInBlock());
        return cursor.block().firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
    }

    QPointer<TfMain> window;
    std::vector<ShownFailure> failures;
};
