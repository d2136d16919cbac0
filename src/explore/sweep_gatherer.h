#pragma once
// What is made of a sweep's results, taken in the order of the runs: its
// picture and its two tables as kelvora-sweep writes them, each where it is
// wanted. The tool, the explorer's window and the page gather through it, so
// that what they show and write is the same.

#include <cstdint>
#include <memory>
#include <string>

#include "explore/sweep_picture.h"
#include "explore/sweep_result.h"

struct Gathered {
    bool picture = false;
    bool points = false;
    bool runs = false;
};

class SweepGatherer {
public:
    SweepGatherer(const SweepInputs& sweep, Gathered wanted);

    // The next run in order (run Taken()); a run out of order is a fault of
    // the caller's (std::logic_error).
    void Take(const SweepResult& result);
    std::int64_t Taken() const { return taken_; }

    // None when the picture is not wanted.
    SweepPicture* Picture() const { return picture_.get(); }
    // The tables' text since it was last emptied, the header first; empty
    // when not wanted. The caller may write it away and empty it as it goes.
    std::string& Points() { return points_; }
    std::string& Runs() { return runs_; }

private:
    Gathered wanted_;
    std::unique_ptr<SweepPicture> picture_;
    std::string points_;
    std::string runs_;
    std::int64_t taken_ = 0;
};
