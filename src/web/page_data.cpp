// Prints what the page takes from the core when it is assembled, as one JSON
// object, so that it holds it from its first paint, before the core in its
// worker is ready: the window's caption and controls (the page's HTML is
// made from them), the fields in the order the core takes their texts, the fields'
// texts at start, each as its parts around the decimal comma (the page joins
// them with its own separator), the separator rule (the usable code
// points as ranges, and what a refused separator is told), and the numbers
// the core's pictures go out with.

#include <cstdio>
#include <string>
#include <string_view>

#include "compute/window_controls.h"
#include "explore/explorer_texts.h"
#include "run/field_defaults.h"
#include "run/separator_rule.h"
#include "web/json_text.h"
#include "web/page_fields.h"
#include "web/page_pictures.h"
#include "web/page_texts.h"

namespace {

const char* KindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::picture:
        return "picture";
    case ControlKind::listing:
        return "listing";
    case ControlKind::bigLabel:
        return "bigLabel";
    case ControlKind::label:
        return "label";
    case ControlKind::field:
        return "field";
    case ControlKind::checkBox:
        return "checkBox";
    case ControlKind::equation:
        return "equation";
    case ControlKind::bevel:
        return "bevel";
    case ControlKind::button:
        return "button";
    }
    return "";
}

const char* ControlOf(Field field)
{
    for (std::size_t i = 0; i < windowControlCount; ++i)
        if (windowControls[i].kind == ControlKind::field && windowControls[i].field == field)
            return windowControls[i].name;
    return "";
}

// The explorer's texts and the inputs its form starts with; numbers as
// written with a decimal comma, as the fields' texts above.
std::string ExplorerTexts()
{
    namespace t = explorer_texts;
    const auto variation = [](const t::VariationStart& v) {
        return "{\"input\": " + std::to_string(v.input) + ", \"from\": " + Quoted(v.from) +
               ", \"to\": " + Quoted(v.to) + ", \"count\": " + std::to_string(v.count) + "}";
    };
    std::string json = "{\"inputs\": [";
    for (int i = 0; i < 5; ++i)
        json += (i ? ", " : "") + std::string("{\"caption\": ") + Quoted(t::inputCaptions[i]) +
                ", \"name\": " + Quoted(VariedName(t::inputs[i])) + ", \"text\": " +
                Quoted(t::FieldStart(t::inputs[i])) + ", \"default\": " + Quoted(DefaultFieldText(t::inputs[i])) +
                "}";
    json += "]";
    const std::pair<const char*, const char*> texts[] = {
        {"title", t::title}, {"across", t::across}, {"up", t::up}, {"from", t::from}, {"to", t::to},
        {"values", t::values}, {"stepsPerPeriod", t::stepsPerPeriod}, {"transientPeriods", t::transientPeriods},
        {"periods", t::periods}, {"lyapunov", t::lyapunov}, {"follow", t::follow}, {"wholeRun", t::wholeRun}, {"back", t::back},
        {"lookCloserHint", t::lookCloserHint}, {"compute", t::compute}, {"cancel", t::cancel},
        {"clickHint", t::clickHint}, {"doneOf", t::doneOf}, {"timeLeft", t::timeLeft},
        {"cancelledAt", t::cancelledAt}, {"finishedIn", t::finishedIn}};
    for (const auto& [name, text] : texts)
        json += ", " + Quoted(name) + ": " + Quoted(text);
    json += ", \"first\": " + variation(t::firstStart) + ", \"second\": " + variation(t::secondStart) +
            ", \"stepsPerPeriodStart\": " + std::to_string(t::stepsPerPeriodStart) +
            ", \"transientPeriodsStart\": " + std::to_string(t::transientPeriodsStart) +
            ", \"periodsStart\": " + std::to_string(t::periodsStart);
    json += ", \"link\": {\"notUrlEncoded\": " + Quoted(page_texts::notUrlEncoded) +
            ", \"workersNotCount\": " + Quoted(page_texts::workersNotCount) +
            ", \"unknownParameter\": " + Quoted(page_texts::unknownParameter) +
            ", \"workersCapped\": " + Quoted(page_texts::workersCapped) + "}}";
    return json;
}

}  // namespace

int main()
{
    std::string json = "{\"controls\": [";
    for (std::size_t i = 0; i < windowControlCount; ++i) {
        const WindowControl& c = windowControls[i];
        json += std::string(i ? ",\n" : "\n") + "{\"name\": " + Quoted(c.name) + ", \"kind\": " + Quoted(KindName(c.kind)) +
                ", \"left\": " + std::to_string(c.left) + ", \"top\": " + std::to_string(c.top) +
                ", \"width\": " + std::to_string(c.width) + ", \"height\": " + std::to_string(c.height) +
                ", \"text\": " + Quoted(c.text) + ", \"buddy\": " + Quoted(c.buddy) +
                ", \"toolTip\": " + Quoted(c.toolTip) + ", \"tabIndex\": " + std::to_string(c.tabIndex) +
                ", \"glyph\": " + Quoted(c.glyph) + ", \"isDefault\": " + (c.isDefault ? "true" : "false") + "}";
    }
    json += "],\n\"caption\": " + Quoted(windowCaption) + ",\n\"clientWidth\": " + std::to_string(windowClientWidth) +
            ", \"clientHeight\": " + std::to_string(windowClientHeight) + ",\n\"fields\": [";
    for (int i = 0; i < fieldCount; ++i)
        json += (i ? ", " : "") + Quoted(ControlOf(fieldOrder[i]));
    json += "],\n\"defaultTexts\": [";
    for (int i = 0; i < fieldCount; ++i) {
        const std::string text = DefaultFieldText(fieldOrder[i]);
        const auto comma = text.find(',');
        json += i ? ", [\"" : "[\"";
        json += comma == std::string::npos ? text : text.substr(0, comma) + "\", \"" + text.substr(comma + 1);
        json += "\"]";
    }
    json += "],\n\"separatorRequirement\": " + Quoted(separatorRequirement) + ",\n\"usableSeparators\": [";
    for (std::size_t i = 0; i < usableSeparatorCount; ++i)
        json += (i ? "," : "") + std::to_string(usableSeparators[i].first) + "," +
                std::to_string(usableSeparators[i].last);
    json += "],\n\"pictures\": {";
    for (const PagePictureName& p : pagePictureNames)
        json += (&p == pagePictureNames ? "" : ", ") + Quoted(p.name) + ": " + std::to_string(static_cast<int>(p.picture));
    json += "},\n\"explorer\": " + ExplorerTexts();
    std::printf("%s}\n", json.c_str());
    return 0;
}
