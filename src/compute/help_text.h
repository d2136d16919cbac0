#pragma once
// The command-line tools' --help, in one style: Usage first, then what the
// tool does, its options in sections, notes, and the exit status last; every
// line within 80 columns, every value an option takes named.

#include <string>
#include <string_view>
#include <vector>

#include "run/run_inputs.h"

// One option of a section: "--name VALUE" and what it does.
struct HelpRow {
    std::string option;
    std::string text;
};

// A section: its title line, then a row an option, each text beginning in
// the same column and wrapped within 80 columns.
std::string HelpSection(std::string_view title, const std::vector<HelpRow>& rows);

// A paragraph wrapped within 80 columns, with the blank line that ends it.
std::string HelpParagraph(std::string_view text);

// The rows of the given fields ("--x0 TEXT", their role and default), the
// defaults written with `separator`.
std::vector<HelpRow> FieldRows(const std::vector<Field>& fields, std::string_view separator);

// The separator the help writes defaults with: the usable one a --separator
// among the arguments gives (the last), else `regional`.
std::string HelpSeparator(const std::vector<std::string>& arguments, const std::string& regional);

// "Exit status:" and a row a code; the last section of every --help.
std::string ExitStatusSection(const std::vector<HelpRow>& codes);
