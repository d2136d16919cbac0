#pragma once

#include <cstdint>
#include <functional>

#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

#include "platform/memory_headroom.h"
#include "run/listing_sink.h"

// Appends lines at the end of the listing box. Lines go into the document in
// chunks of a few hundred, each chunk one block of lines separated by line
// separators, inside one edit block and with the undo history off, so the box
// neither lays out and scrolls once per line nor keeps an undo record, a
// block record or a layout per line. Finish() puts the last chunk in; on a way out that
// skips it (a failure) the sink does so as it goes, so a failure keeps every
// line appended before it. A listing that grows into the memory headroom, or
// whose memory runs out, ends with EOutOfMemory and keeps the lines already
// in the box; nothing raises a second failure on the way out.
class MemoListing : public ListingSink {
public:
    // The listing stops inside the memory `memory` tells of. `beforeChunk`,
    // when given, runs before each chunk goes into the box: a test makes it
    // fail as an allocation would.
    explicit MemoListing(QPlainTextEdit* memo, MemoryProbe memory = SystemMemoryLimits,
                         std::function<void()> beforeChunk = {});
    ~MemoListing() override;
    MemoListing(const MemoListing&) = delete;
    MemoListing& operator=(const MemoListing&) = delete;

    void AppendLine(const std::string& line) override;
    void Finish();

private:
    void Flush();

    static constexpr int chunkLines = 256;
    // Reading the memory figures costs some microseconds; between two checks
    // the listing grows by well under a megabyte, far inside the reserve.
    static constexpr int checkLines = 4096;
    // What the box holds for a line of the listing (measured: 46 bytes).
    static constexpr std::uint64_t boxBytesPerLine = 64;

    QPlainTextEdit* memo_;
    MemoryProbe memory_;
    std::function<void()> beforeChunk_;
    QTextCursor cursor_;
    bool undoWasEnabled_;
    bool empty_;
    QString chunk_;
    int chunkCount_ = 0;
    int uncheckedLines_ = 0;
    std::uint64_t heldBytes_ = 0;
};
