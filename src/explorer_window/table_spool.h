#pragma once
// A table the window gathers while its sweep runs, kept in a temporary file
// rather than in memory (a map's points can run to gigabytes), until it is
// saved where the user chooses.

#include <memory>
#include <string>

class QTemporaryFile;

class TableSpool {
public:
    TableSpool();
    ~TableSpool();
    TableSpool(const TableSpool&) = delete;
    TableSpool& operator=(const TableSpool&) = delete;

    // Writes the text away and empties it; after a failure it only empties
    // it, the failure kept.
    void Append(std::string& text);
    // Writes the table to `path` as the tools write their files (beside the
    // target, renamed over it when complete); empty when it was, and
    // otherwise why not.
    std::string SaveTo(const std::string& path);

private:
    std::unique_ptr<QTemporaryFile> file_;
    std::string failure_;  // why the table could not be kept
};
