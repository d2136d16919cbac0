/*
 * Builds the pieces of the tools' --help as strings for the caller to join. Sections and the exit
 * status hand Wrapped a line already begun, paragraphs an empty one, and Wrapped fills it word by
 * word. FieldRows turns the table of field options into rows for HelpSection, its defaults written
 * with the separator that HelpSeparator picks from the raw arguments.
 */
#include "compute/help_text.h"

#include <algorithm>

#include "compute/field_options.h"
#include "run/field_defaults.h"
#include "run/separator_rule.h"

namespace {

constexpr std::size_t width = 80;
constexpr std::size_t textColumn = 25;  // room for "  --transient-periods P  "

// Columns a text takes: one a character, counted from its UTF-8 bytes.
std::size_t Columns(std::string_view text)
{
    std::size_t columns = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte Cyrillic letter counts once.
    for (const char c : text)
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

// The words of `text` after `first` (what the first line begins with),
// the following lines indented by `indent` columns.
std::string Wrapped(std::string first, std::string_view text, std::size_t indent)
{
    std::string out = std::move(first);
    std::size_t column = Columns(out);
    bool lineEmpty = true;
    std::size_t start = 0;
    while (start < text.size()) {
        // At the last word find gives npos; the minimum keeps end within the text, and start then
        // passes its size.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty())
            continue;
        // A line may fill all 80 columns. A word wider than the line is never split: it stands
        // alone and runs over.
        if (!lineEmpty && column + 1 + Columns(word) > width) {
            out += '\n' + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += Columns(word);
        lineEmpty = false;
    }
    return out + '\n';
}

}  // namespace

std::string HelpSection(std::string_view title, const std::vector<HelpRow>& rows)
{
    std::string out = std::string(title) + '\n';
    for (const HelpRow& row : rows) {
        // "  --x0 TEXT" takes 11 columns and gets 14 spaces; up to 23 columns fit, leaving two
        // spaces before the text.
        std::string left = "  " + row.option;
        // An option too long for its column has its text on the next line.
        if (Columns(left) + 2 > textColumn)
            left += '\n' + std::string(textColumn, ' ');
        else
            left.resize(left.size() + textColumn - Columns(left), ' ');
        out += Wrapped(std::move(left), row.text, textColumn);
    }
    return out + '\n';
}

std::string HelpParagraph(std::string_view text)
{
    return Wrapped(std::string(), text, 0) + '\n';
}

std::vector<HelpRow> FieldRows(const std::vector<Field>& fields, std::string_view separator)
{
    // Rows come in the table's order, whatever the order of `fields`.
    std::vector<HelpRow> rows;
    for (const FieldOption& option : fieldOptions)
        for (const Field field : fields)
            if (option.field == field)
                rows.push_back({std::string(option.option) + " TEXT", std::string(option.role) + " (default " +
                                                                         DefaultFieldText(field, separator) + ")"});
    return rows;
}

std::string HelpSeparator(const std::vector<std::string>& arguments, const std::string& regional)
{
    std::string separator = regional;
    constexpr std::string_view option = "--separator";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string given;
        if (arguments[i] == option && i + 1 < arguments.size())
            given = arguments[i + 1];
        else if (arguments[i].rfind(std::string(option) + '=', 0) == 0)
            given = arguments[i].substr(option.size() + 1);
        // An unusable value is passed over, so an earlier usable one stands.
        if (IsUsableSeparator(given))
            separator = given;
    }
    return separator;
}

std::string ExitStatusSection(const std::vector<HelpRow>& codes)
{
    std::string out = "Exit status:\n";
    // The indent of 5 matches "  0  ", a one-digit code with its spaces.
    for (const HelpRow& code : codes)
        out += Wrapped("  " + code.option + "  ", code.text, 5);
    return out;
}
