#include "window/memo_listing.h"

#include <new>
#include <utility>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include "failure.h"
#include "platform/memory_headroom.h"

namespace {

// Work on the way out of a failure, which must not raise a second one: a
// piece that cannot be done is left undone.
template <typename Work>
void Quietly(Work work) noexcept
{
    try {
        work();
    } catch (...) {
    }
}

// Listing lines are ASCII but for a separator the user may have chosen.
void AppendText(QString& chunk, const std::string& line)
{
    for (const char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            chunk += QString::fromStdString(line);
            return;
        }
    }
    chunk += QLatin1StringView(line.data(), static_cast<qsizetype>(line.size()));
}

}  // namespace

MemoListing::MemoListing(QPlainTextEdit* memo, MemoryProbe memory, std::function<void()> beforeChunk)
    : memo_(memo),
      memory_(std::move(memory)),
      beforeChunk_(std::move(beforeChunk)),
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
    Quietly([this] { Flush(); });
    Quietly([this] { cursor_.endEditBlock(); });
    Quietly([this] { memo_->document()->setUndoRedoEnabled(undoWasEnabled_); });
    // The last line in view, at the left edge. Scrolled as far as the box
    // goes, as a box of one block per line ends up: inside a block of many
    // lines the box's own scrolling would stop a line short.
    Quietly([this] {
        memo_->moveCursor(QTextCursor::End);
        memo_->ensureCursorVisible();
        memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
        memo_->horizontalScrollBar()->setValue(0);
    });
}

void MemoListing::AppendLine(const std::string& line)
{
    try {
        // Lines of a chunk are separated by line separators; a chunk starts a
        // block of its own unless the box is still empty.
        if (chunkCount_ > 0)
            chunk_ += QChar(QChar::LineSeparator);
        else if (!empty_)
            chunk_ += QChar(QChar::ParagraphSeparator);
        empty_ = false;
        AppendText(chunk_, line);
        if (++chunkCount_ == chunkLines)
            Flush();
        // The box keeps every line; stop before it takes the memory the
        // system or the process's limits leave, rather than fail inside it.
        // Its arrays grow by doubling, so its next request may be as large as
        // all it holds: that much must stay free.
        if (++uncheckedLines_ == checkLines) {
            uncheckedLines_ = 0;
            heldBytes_ += std::uint64_t{checkLines} * boxBytesPerLine;
            if (MemoryHeadroom(memory_) <= heldBytes_)
                ThrowMemoryFailure(MemoryShortage::elsewhere);
        }
    } catch (const std::bad_alloc&) {
        ThrowMemoryFailure(MemoryShortage::elsewhere);
    }
}

void MemoListing::Finish()
{
    try {
        Flush();
    } catch (const std::bad_alloc&) {
        ThrowMemoryFailure(MemoryShortage::elsewhere);
    }
}

void MemoListing::Flush()
{
    if (chunk_.isEmpty())
        return;
    const int lines = std::exchange(chunkCount_, 0);
    // The chunk keeps its memory for the next one. A chunk that fails to go
    // in is dropped, not tried again on the way out: the box holds the lines
    // before it and nothing after.
    struct Emptied {
        QString& chunk;
        ~Emptied() { chunk.resize(0); }
    } emptied{chunk_};
    if (beforeChunk_)
        beforeChunk_();
    cursor_.insertText(chunk_);
    // The box counts a block as one line until it is laid out, which only
    // blocks in view are; its scroll bar is right only with the true count.
    cursor_.block().setLineCount(lines);
}
