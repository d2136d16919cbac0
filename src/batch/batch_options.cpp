#include "batch/batch_options.h"

#include <utility>

#include <QChar>

#include "run/field_defaults.h"

namespace {

struct FieldOption {
    const char* option;
    Field field;
    const char* role;
};

const FieldOption fieldOptions[] = {
    {"--x0", Field::ex0, "initial displacement"}, {"--y0", Field::ey0, "initial velocity"},
    {"--h", Field::eh, "step size"},              {"--k", Field::ek, "number of points"},
    {"--a1", Field::ea1, "nonlinear damping A1"}, {"--a2", Field::ea2, "forcing amplitude A2"},
    {"--a3", Field::ea3, "forcing frequency A3"},
};

// The code point of a text that is exactly one well-formed UTF-8 character
// (no overlong form, no surrogate, nothing beyond U+10FFFF); -1 otherwise.
char32_t SingleCharacter(const std::string& text)
{
    constexpr char32_t none = static_cast<char32_t>(-1);
    if (text.empty())
        return none;
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte gives the length, its payload bits and the smallest code
    // point that needs that length.
    struct Form {
        unsigned char first, last, payload;
        std::size_t length;
        char32_t smallest;
    };
    constexpr Form forms[] = {
        {0x00, 0x7F, 0x7F, 1, 0},
        {0xC2, 0xDF, 0x1F, 2, 0x80},
        {0xE0, 0xEF, 0x0F, 3, 0x800},
        {0xF0, 0xF4, 0x07, 4, 0x10000},
    };
    const Form* form = nullptr;
    for (const Form& candidate : forms)
        if (lead >= candidate.first && lead <= candidate.last)
            form = &candidate;
    if (!form)
        return none;
    const std::size_t length = form->length;
    const char32_t smallest = form->smallest;
    char32_t code = lead & form->payload;
    if (text.size() != length)
        return none;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return none;
        code = code << 6 | (next & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return none;
    return code;
}

// A printable character that the number grammar gives no meaning of its own:
// a digit, a sign, a blank or an exponent letter would make numbers ambiguous.
bool IsUsableSeparator(const std::string& text)
{
    const char32_t c = SingleCharacter(text);
    if (c == static_cast<char32_t>(-1) || !QChar::isPrint(c) || QChar::isSpace(c))
        return false;
    return !(c == U'+' || c == U'-' || c == U'e' || c == U'E' || (c >= U'0' && c <= U'9'));
}

}  // namespace

std::string BatchUsage()
{
    std::string usage =
        "Usage: kelvora-batch [options]\n"
        "Runs one Compute of the Van der Pol oscillator program without a window and\n"
        "prints its listing on standard output.\n"
        "\n"
        "Field texts, as typed into the window (a field left out takes the window's\n"
        "default text, written with the active decimal separator):\n";
    for (const FieldOption& option : fieldOptions) {
        std::string line = std::string("  ") + option.option + " TEXT";
        line.resize(21, ' ');
        line += option.role;
        line.resize(44, ' ');
        usage += line + "(default " + DefaultFieldText(option.field) + ")\n";
    }
    usage +=
        "Other options:\n"
        "  --details          list every point and the extreme values\n"
        "  --separator C      decimal separator (default: the regional setting)\n"
        "  --time-plot FILE   write the time plot as PNG\n"
        "  --phase-plot FILE  write the phase portrait as PNG\n"
        "  --series FILE      write the series as CSV n,T,X,Y\n"
        "  --help             show this text\n"
        "  --version          show the version\n"
        "\n"
        "Exit codes: 0 success, 1 the Compute failed (its message is the last line of\n"
        "standard error), 2 a usage error, 3 an output could not be written (3 wins\n"
        "over 1). A file is written beside its target and renamed over it when\n"
        "complete, so a failure leaves an existing file as it was.\n";
    return usage;
}

BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments)
{
    BatchOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        auto takeValue = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= arguments.size())
                throw UsageError{"option " + name + " needs a value"};
            return arguments[++i];
        };
        auto noValue = [&] {
            if (inlineValue)
                throw UsageError{"option " + name + " takes no value"};
        };

        bool known = false;
        for (const FieldOption& option : fieldOptions) {
            if (name == option.option) {
                options.fields[option.field] = takeValue();
                known = true;
            }
        }
        if (known)
            continue;
        if (name == "--details") {
            noValue();
            options.details = true;
        } else if (name == "--separator") {
            const std::string separator = takeValue();
            if (!IsUsableSeparator(separator))
                throw UsageError{"option --separator needs one printable character other than "
                                 "a digit, a sign, a blank or an exponent letter"};
            options.separator = separator;
        } else if (name == "--time-plot") {
            options.timePlotFile = takeValue();
        } else if (name == "--phase-plot") {
            options.phasePlotFile = takeValue();
        } else if (name == "--series") {
            options.seriesFile = takeValue();
        } else if (name == "--help") {
            noValue();
            options.help = true;
        } else if (name == "--version") {
            noValue();
            options.version = true;
        } else {
            throw UsageError{"unknown argument " + arguments[i]};
        }
    }
    return options;
}

std::string BatchFieldText(const BatchOptions& options, Field field, const std::string& separator)
{
    if (const auto given = options.fields.find(field); given != options.fields.end())
        return given->second;
    return DefaultFieldText(field, separator);
}
