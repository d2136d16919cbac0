#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPoint>

#include "platform/memory_headroom.h"

// The listing box. Lines are held a few hundred to a block, separated inside
// a block by line separators (U+2028): the box then keeps one layout and one
// block record per few hundred lines instead of per line, and stays quick
// with millions of lines. It looks, scrolls, edits and copies as a box with
// one block per line would (a copy turns the separators into line breaks);
// the two commands that would act on a whole block act on one line here:
// a triple click selects the line, Ctrl+K deletes to the end of the line.
// Its selection goes to the clipboard as plain text, taken only where the
// memory for it is there (see ListingSelection).
class ListingBox : public QPlainTextEdit {
public:
    explicit ListingBox(QWidget* parent = nullptr);

    MemoryProbe memoryProbe = SystemMemoryLimits;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QElapsedTimer sinceDoubleClick_;
    QPoint doubleClickAt_;
};
