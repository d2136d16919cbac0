#include "window/memo_listing.h"

#include <QScrollBar>
#include <QTextDocument>

#include "failure.h"
#include "run/available_memory.h"

MemoListing::MemoListing(QPlainTextEdit* memo)
    : memo_(memo),
      cursor_(memo->document()),
      undoWasEnabled_(memo->document()->isUndoRedoEnabled()),
      empty_(memo->document()->isEmpty())
{
    memo->document()->setUndoRedoEnabled(false);
    cursor_.movePosition(QTextCursor::End);
    cursor_.beginEditBlock();
}

MemoListing::~MemoListing()
{
    Flush();
    cursor_.endEditBlock();
    memo_->document()->setUndoRedoEnabled(undoWasEnabled_);
    // The last line in view, at the left edge.
    memo_->moveCursor(QTextCursor::End);
    memo_->ensureCursorVisible();
    memo_->horizontalScrollBar()->setValue(0);
}

void MemoListing::AppendLine(const std::string& line)
{
    // A line break before every line but the box's first.
    if (!empty_)
        chunk_ += QChar('\n');
    empty_ = false;
    chunk_ += QString::fromStdString(line);
    if (++chunkCount_ == chunkLines) {
        Flush();
        // The box keeps every line; stop before it takes the memory the
        // system needs, rather than be killed for it.
        if (MemoryRunningLow())
            throw EOutOfMemory();
    }
}

void MemoListing::Flush()
{
    cursor_.insertText(chunk_);
    chunk_.clear();
    chunkCount_ = 0;
}
