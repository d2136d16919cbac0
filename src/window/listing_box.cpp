#include "window/listing_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTextCursor>

#include "window/clipboard_memory.h"

ListingBox::ListingBox(QWidget* parent) : QPlainTextEdit(parent) {}

// The selection's text as the document's own plain text has it: its block
// and line separators as line feeds, a no-break space as a space. Where it
// would not fit, nothing goes to the clipboard: a copy the user asked for
// has been refused with "Out of memory." before it got here.
QMimeData* ListingBox::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    if (!TextFits(cursor.selectionEnd() - cursor.selectionStart(), TextCosts::selection, memoryProbe))
        return new QMimeData;
    QString text = cursor.selectedText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1))
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    return new ListingSelection(std::move(text), memoryProbe);
}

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
