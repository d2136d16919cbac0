#pragma once
// The sweep's progress on a terminal: one line, redrawn in place, with a
// bar, the runs done, the rate and the time left.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

class ProgressBar {
public:
    // Shows nothing unless `stream` is a terminal.
    ProgressBar(std::FILE* stream, std::int64_t total);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // `done` runs finished; the line is redrawn at most ten times a second.
    void Update(std::int64_t done);

    // The line's text for `done` of `total` runs after `seconds`.
    static std::string Line(std::int64_t done, std::int64_t total, double seconds);

private:
    std::FILE* stream_;
    std::int64_t total_;
    bool shown_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point drawn_;
};
