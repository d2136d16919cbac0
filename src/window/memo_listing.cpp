#include "window/memo_listing.h"

#include <QScrollBar>
#include <QTextDocument>

MemoListing::MemoListing(QPlainTextEdit* memo)
    : memo_(memo), cursor_(memo->document()), empty_(memo->document()->isEmpty())
{
    cursor_.movePosition(QTextCursor::End);
    cursor_.beginEditBlock();
}

MemoListing::~MemoListing()
{
    cursor_.endEditBlock();
    // The last line in view, at the left edge.
    memo_->moveCursor(QTextCursor::End);
    memo_->ensureCursorVisible();
    memo_->horizontalScrollBar()->setValue(0);
}

void MemoListing::AppendLine(const std::string& line)
{
    if (!empty_)
        cursor_.insertBlock();
    cursor_.insertText(QString::fromStdString(line));
    empty_ = false;
}
