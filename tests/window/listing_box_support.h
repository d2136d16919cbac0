#pragma once
// A listing box filled by the listing, for the box's own tests.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QTextCursor>

#include "window/listing_box.h"
#include "window/memo_listing.h"

inline QStringList NumberedLines(int count)
{
    QStringList lines;
    for (int n = 0; n < count; ++n)
        lines << QString("line %1").arg(n);
    return lines;
}

// A text box shown at the listing box's size, with its scroll bars and no wrap.
inline void ShowAsTheListingBox(QPlainTextEdit& box)
{
    box.setGeometry(16, 296, 193, 257);
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
}

// A listing box shown so, holding `lines`.
inline void Fill(ListingBox& box, const QStringList& lines)
{
    ShowAsTheListingBox(box);
    MemoListing listing(&box);
    for (const QString& line : lines)
        listing.AppendLine(line.toStdString());
    listing.Finish();
}

// The cursor at the start of a line of the box.
inline QTextCursor AtLine(QPlainTextEdit& box, int line)
{
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, line);
    return cursor;
}
