#pragma once
// What the window says of a run's orbit followed and of its tongue's
// boundaries traced, under the run's plots.

#include <string>
#include <vector>

#include "continuation/branch.h"
#include "continuation/run_continuation.h"

// "Орбита периода 1 прослежена вниз до A3 = 1.5, вверх до A3 = 2.
// Бифуркации:" and a line each, "тор при A3 = 1.7699435381529269".
std::string BranchesText(const std::vector<Branch>& branches, Field along);

// "Границы языка периода 3: 2 кривые складок." (0 кривых, 1 кривая) and,
// where a side has no fold, "Складки нет до A3 = 1.5.", and each cusp, a
// line each.
std::string TongueText(const TongueBoundaries& tongue, Field across, Field up);
