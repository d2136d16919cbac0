#pragma once

#include <string>

// Where the listing goes, one line at a time, each appended at once.
class ListingSink {
public:
    virtual ~ListingSink() = default;
    virtual void AppendLine(const std::string& line) = 0;
};
