// Prints what the page takes from the core when it is assembled, as one JSON
// object, so that it holds it from its first paint, before the core in its
// worker is ready: the fields' texts at start, in the page's order, each as
// its parts around the decimal comma (the page joins them with its own
// separator), and the separator rule (the usable code points as ranges, and
// what a refused separator is told). The texts are digits, commas and plain
// English, nothing JSON would have to escape.

#include <cstdio>
#include <string>

#include "run/field_defaults.h"
#include "run/separator_rule.h"
#include "web/page_fields.h"

int main()
{
    std::string json = "{\"defaultTexts\": [";
    for (int i = 0; i < fieldCount; ++i) {
        const std::string text = DefaultFieldText(fieldOrder[i]);
        const auto comma = text.find(',');
        json += i ? ", [\"" : "[\"";
        json += comma == std::string::npos ? text : text.substr(0, comma) + "\", \"" + text.substr(comma + 1);
        json += "\"]";
    }
    json += "],\n\"separatorRequirement\": \"" + std::string(separatorRequirement) + "\",\n\"usableSeparators\": [";
    for (std::size_t i = 0; i < usableSeparatorCount; ++i)
        json += (i ? "," : "") + std::to_string(usableSeparators[i].first) + "," +
                std::to_string(usableSeparators[i].last);
    std::printf("%s]}\n", json.c_str());
    return 0;
}
