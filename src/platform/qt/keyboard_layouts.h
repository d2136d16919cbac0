#pragma once

#include <vector>

class QKeyEvent;

// The characters the pressed key gives at its first level in every layout of
// the keyboard, the active one and those the user can switch to, in layout
// order; empty where the platform does not tell (no X server, a synthetic
// event). An accelerator letter of a Cyrillic caption is then found on its key
// while a Latin layout is active.
std::vector<char32_t> KeyCharactersInEveryLayout(const QKeyEvent& event);
