/*
 * Keeps one terminal line up to date while runs finish. Update drops calls that come too soon and
 * otherwise prints what Line builds from the count, the total and the seconds since start_; the
 * destructor clears the line. Line uses no state beyond its arguments.
 */
#include "sweep_tool/progress_bar.h"

#include <cinttypes>

#include "platform/standard_descriptors.h"

ProgressBar::ProgressBar(std::FILE* stream, std::int64_t total)
    : stream_(stream), total_(total), shown_(IsTerminal(stream)), start_(std::chrono::steady_clock::now()),
      drawn_(start_)
{
}

ProgressBar::~ProgressBar()
{
    // The line is wiped, so that the messages after it start clean.
    if (shown_) {
        std::fputs("\r\033[K", stream_);
        std::fflush(stream_);
    }
}

void ProgressBar::Update(std::int64_t done)
{
    if (!shown_)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The call that brings done to total passes whatever the time, so the full bar is drawn.
    if (done < total_ && now - drawn_ < std::chrono::milliseconds(100))
        return;
    drawn_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stream_, "\r%s\033[K", Line(done, total_, seconds).c_str());
    std::fflush(stream_);
}

std::string ProgressBar::Line(std::int64_t done, std::int64_t total, double seconds)
{
    constexpr int width = 30;
    // 7 of 20 runs fill 7 * 30 / 20 = 10 cells; a total of 0 gives a full bar. done must not
    // exceed total, or the fill would run past the bar.
    const int filled = total > 0 ? static_cast<int>(done * width / total) : width;
    std::string line(width + 3, '.');
    line.front() = '[';
    line.replace(1, static_cast<std::size_t>(filled), static_cast<std::size_t>(filled), '#');
    line.replace(width + 1, 2, "] ");
    char text[128];
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    std::snprintf(text, sizeof text, "%" PRId64 "/%" PRId64 " runs, %.1f runs/s", done, total, rate);
    line += text;
    if (done > 0 && done < total && rate > 0) {
        // Rounded to the nearest second: 3724.6 becomes 3725, shown as 1:02:05.
        const auto left = static_cast<std::int64_t>(static_cast<double>(total - done) / rate + 0.5);
        std::snprintf(text, sizeof text, ", %" PRId64 ":%02" PRId64 ":%02" PRId64 " left", left / 3600,
                      left / 60 % 60, left % 60);
        line += text;
    }
    return line;
}
