// What each failure becomes for the user: its box text, and the one rule for
// memory that runs out.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "failure.h"

TEST(MemoryFailure, EachShortageHasItsText)
{
    // These messages have no full stop; FailureBoxText adds it, as the next test's texts show.
    EXPECT_EQ(MemoryFailure(MemoryShortage::series).Message(), "External exception EEFFACE");
    EXPECT_EQ(MemoryFailure(MemoryShortage::untold).Message(), "External exception EEFFACE");
    EXPECT_EQ(MemoryFailure(MemoryShortage::elsewhere).Message(), "Out of memory");
    EXPECT_THROW(ThrowMemoryFailure(MemoryShortage::series), EExternalException);
    EXPECT_THROW(ThrowMemoryFailure(MemoryShortage::elsewhere), EOutOfMemory);
}

TEST(CurrentFailure, WhateverWasThrownBecomesTheTextTheUserSees)
{
    // CurrentFailure has to be called inside the handler, while the exception is still being
    // handled. The generic parameter keeps each thrown type as it is.
    const auto shown = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return FailureBoxText(CurrentFailure().Message());
        }
    };
    EXPECT_EQ(shown(EZeroDivide()), "Floating point division by zero.");
    // A plain bad_alloc gets the text of an untold shortage, not that of EOutOfMemory.
    EXPECT_EQ(shown(std::bad_alloc()), "External exception EEFFACE.");
    EXPECT_EQ(shown(EOutOfMemory()), "Out of memory.");
    // Exceptions of foreign types give an empty text, and their own wording is dropped.
    EXPECT_EQ(shown(std::runtime_error("not ours")), "");
    EXPECT_EQ(shown(42), "");
}
