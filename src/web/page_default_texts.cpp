// Prints the fields' texts at start, in the page's order, for the page to
// hold from its first paint: a JSON array with each text as its parts around
// the decimal comma, which the page joins with its own separator. The texts
// are digits and a comma, nothing JSON would have to escape.

#include <cstdio>
#include <string>

#include "run/field_defaults.h"
#include "web/page_fields.h"

int main()
{
    std::string json = "[";
    for (int i = 0; i < fieldCount; ++i) {
        const std::string text = DefaultFieldText(fieldOrder[i]);
        const auto comma = text.find(',');
        json += i ? ", [\"" : "[\"";
        json += comma == std::string::npos ? text : text.substr(0, comma) + "\", \"" + text.substr(comma + 1);
        json += "\"]";
    }
    std::printf("%s]\n", json.c_str());
    return 0;
}
