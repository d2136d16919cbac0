#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

#include "run/listing_sink.h"

// Appends lines at the end of the listing box. Lines go into the document in
// chunks of a few hundred, inside one edit block and with the undo history
// off, so the box neither lays out and scrolls once per line nor keeps an
// undo record per line. The last chunk goes in when the sink goes, on every
// way out of a handler, so a failure keeps every line appended before it.
// A listing that grows into the memory the system needs for itself ends with
// EOutOfMemory.
class MemoListing : public ListingSink {
public:
    explicit MemoListing(QPlainTextEdit* memo);
    ~MemoListing() override;
    MemoListing(const MemoListing&) = delete;
    MemoListing& operator=(const MemoListing&) = delete;

    void AppendLine(const std::string& line) override;

private:
    void Flush();

    static constexpr int chunkLines = 256;

    QPlainTextEdit* memo_;
    QTextCursor cursor_;
    bool undoWasEnabled_;
    bool empty_;
    QString chunk_;
    int chunkCount_ = 0;
};
