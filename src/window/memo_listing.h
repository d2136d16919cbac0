#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>

#include "run/listing_sink.h"

// Appends lines at the end of the listing box. Each line goes into the
// document at once, but inside one edit block, so the box lays out and
// scrolls once when the sink goes, not once per line. It goes on every way
// out of a handler, so a failure keeps every line appended before it.
class MemoListing : public ListingSink {
public:
    explicit MemoListing(QPlainTextEdit* memo);
    ~MemoListing() override;
    MemoListing(const MemoListing&) = delete;
    MemoListing& operator=(const MemoListing&) = delete;

    void AppendLine(const std::string& line) override;

private:
    QPlainTextEdit* memo_;
    QTextCursor cursor_;
    bool empty_;
};
