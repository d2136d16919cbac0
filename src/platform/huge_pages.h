#pragma once

#include <cstddef>

// Asks the system to back a large block with huge pages where it offers them
// on request (Linux's transparent huge pages in "madvise" mode). A fresh page
// costs some microseconds when first touched; a series of 10^7 points has
// 80,000 small ones and 160 huge ones. Nothing changes where the system says
// no, or has no such pages.
void AdviseHugePages(void* block, std::size_t bytes);
