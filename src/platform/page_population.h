#pragma once

#include <cstddef>
#include <thread>

// Makes the pages of a fresh block present on a thread of its own, ahead of
// the thread that fills the block: the cost of a fresh page (the system
// zeroes it, and under a virtual machine the host may first have to find
// it) is then not paid by the computing thread. The block's content is not
// touched. Nothing happens where the system cannot populate pages on request
// (Linux before 5.14, other systems). Joins the thread when destroyed.
class BackgroundPagePopulation {
public:
    BackgroundPagePopulation() = default;
    BackgroundPagePopulation(void* first, void* second, std::size_t bytes);
    ~BackgroundPagePopulation();
    BackgroundPagePopulation(BackgroundPagePopulation&& other) noexcept = default;
    BackgroundPagePopulation& operator=(BackgroundPagePopulation&& other) noexcept;

private:
    std::thread thread_;
};

// Asks the system to back a large block with huge pages where it offers them
// on request (Linux's transparent huge pages in "madvise" mode): a series of
// 10^7 points has 80,000 small pages and 160 huge ones.
void AdviseHugePages(void* block, std::size_t bytes);
