#include "window/listing_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTextCursor>

ListingBox::ListingBox(QWidget* parent) : QPlainTextEdit(parent) {}

void ListingBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::DeleteEndOfLine) && !isReadOnly()) {
        QTextCursor cursor = textCursor();
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        setTextCursor(cursor);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ListingBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    sinceDoubleClick_.start();
    doubleClickAt_ = event->position().toPoint();
}

// A press soon after a double click, close to it, is a triple click.
void ListingBox::mousePressEvent(QMouseEvent* event)
{
    const bool triple = event->button() == Qt::LeftButton && sinceDoubleClick_.isValid() &&
                        sinceDoubleClick_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
                        (event->position().toPoint() - doubleClickAt_).manhattanLength() <
                            QApplication::startDragDistance();
    sinceDoubleClick_.invalidate();
    if (!triple) {
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    QTextCursor cursor = cursorForPosition(event->position().toPoint());
    cursor.movePosition(QTextCursor::StartOfLine);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    event->accept();
}
