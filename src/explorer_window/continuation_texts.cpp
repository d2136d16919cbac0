/*
 * Words the results of a continuation in Russian: how far an orbit was followed and where it
 * bifurcates, or the fold curves bounding a tongue. Each text opens with a summary sentence and
 * adds a line for each bifurcation, open side or cusp, its values written by At.
 */
#include "explorer_window/continuation_texts.h"

#include "explore/explorer_texts.h"
#include "explore/picture_frame.h"
#include "explore/sweep_inputs.h"
#include "run/fewest_digits.h"

namespace {

std::string At(Field field, double value)
{
    return AxisName(VariedName(field)) + " = " + FewestDigits(value);
}

const char* KindText(BifurcationKind kind)
{
    switch (kind) {
    case BifurcationKind::fold:
        return "складка";
    case BifurcationKind::doubling:
        return "удвоение периода";
    case BifurcationKind::pitchfork:
        return "вилка";
    case BifurcationKind::torus:
        // Leaves for the return after the switch, which also gives a result for a value outside
        // the enumerators.
        break;
    }
    return "тор";
}

}  // namespace

std::string BranchesText(const std::vector<Branch>& branches, Field along)
{
    if (branches.empty() || branches.front().points.empty())
        return {};
    std::string text = "Орбита периода " + std::to_string(branches.front().period) + " прослежена";
    // The wording goes by position: the first branch must be the downward one and the second the
    // upward; a lone branch reads as downward.
    const char* ways[] = {" вниз до ", ", вверх до "};
    for (std::size_t i = 0; i < branches.size() && i < 2; ++i)
        text += ways[i] + At(along, branches[i].points.back().value);
    text += ".";
    std::string found;
    for (const Branch& branch : branches)
        for (const Bifurcation& b : branch.bifurcations)
            found.append("\n").append(KindText(b.kind)).append(" при ").append(At(along, b.at.value));
    // Each entry in found begins with its own line break, so the list follows the colon directly.
    return text + (found.empty() ? " Бифуркаций нет." : " Бифуркации:" + found);
}

std::string TongueText(const TongueBoundaries& tongue, Field across, Field up)
{
    const auto curves = static_cast<std::int64_t>(tongue.curves.size());
    std::string text = "Границы языка периода " + std::to_string(tongue.period) + ": " + std::to_string(curves) + " " +
                       explorer_texts::Agreeing(curves, "кривая", "кривые", "кривых") + " складок.";
    for (const double side : tongue.openSides)
        text += "\nСкладки нет до " + At(across, side) + ".";
    // A cusp's first value belongs to `across` and its second to `up`; exchanged, they would be
    // named after the wrong axes.
    for (const BifurcationCurve& curve : tongue.curves)
        for (const CurvePoint& cusp : curve.cusps)
            text += "\nОстриё при " + At(across, cusp.first) + ", " + At(up, cusp.second) + ".";
    return text;
}
