/*
 * Keeps a growing table in a temporary file and copies it to a chosen path on request. The file's
 * position stays at its end between calls, so Append can follow SaveTo and a table can be saved
 * more than once while it grows. The first failure to open or write is kept, and every later save
 * returns it.
 */
#include "explorer_window/table_spool.h"

#include <algorithm>
#include <string_view>

#include <QTemporaryFile>

#include "platform/qt/output_file.h"

TableSpool::TableSpool() : file_(std::make_unique<QTemporaryFile>())
{
    if (!file_->open())
        failure_ = file_->errorString().toStdString();
}

TableSpool::~TableSpool() = default;

void TableSpool::Append(std::string& text)
{
    if (failure_.empty() && !text.empty() &&
        file_->write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        failure_ = file_->errorString().toStdString();
    // Emptied even after a failure, so the caller's text does not pile up in memory.
    text.clear();
}

std::string TableSpool::SaveTo(const std::string& path)
{
    if (!failure_.empty())
        return failure_;
    OutputFile output(path);
    if (!output.Failure().empty())
        return output.Failure();
    // Read back in blocks from the start, then left at the end for what
    // comes next.
    const qint64 end = file_->pos();
    if (!file_->flush() || !file_->seek(0))
        return file_->errorString().toStdString();
    std::string block(1 << 20, '\0');
    std::string failure;
    // With full reads, a table of 2.5 MiB is copied as 1, 1 and 0.5 MiB.
    for (qint64 left = end; left > 0 && failure.empty();) {
        const qint64 read = file_->read(block.data(), std::min<qint64>(left, static_cast<qint64>(block.size())));
        if (read <= 0)
            failure = file_->errorString().toStdString();
        else
            output.Write(std::string_view(block.data(), static_cast<std::size_t>(read)));
        left -= read;
    }
    // Done even when reading failed, or the next Append would overwrite rows already kept.
    if (!file_->seek(end) && failure.empty())
        failure = file_->errorString().toStdString();
    // A table not read back whole is not put in the target's place.
    return failure.empty() ? output.Commit() : failure;
}
