#pragma once

#include <string>
#include <vector>

// What About writes into the listing box, line by line.
std::vector<std::string> AboutLines();
