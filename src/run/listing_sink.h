#pragma once

#include <string>

// What a sink throws when the listing's own destination fails (standard
// output that went away): it ends the session without being the Compute's
// failure.
struct ListingStopped {
    virtual ~ListingStopped() = default;
};

// Where the listing goes, one line at a time, each appended at once.
class ListingSink {
public:
    virtual ~ListingSink() = default;
    virtual void AppendLine(const std::string& line) = 0;
    // Told every 2^16 points as the run computes them: a sink whose listing
    // is no longer wanted may throw ListingStopped there.
    virtual void Computing() {}
};
