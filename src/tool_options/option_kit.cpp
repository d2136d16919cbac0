/*
 * Turns text typed for an option into checked values and words the refusals. ReadCountOption and
 * ReadOptionNumber wrap the plain readers, ReadCountText and ReadFieldValue, and throw with the
 * option's name in front when the text cannot be read. NotARegularFile returns its reason instead
 * of throwing, so that a caller can put its own words before it.
 */
#include "tool_options/option_kit.h"

#include <filesystem>
#include <system_error>

#include "run/number_text.h"

std::optional<std::string> NotARegularFile(const std::string& path)
{
    std::error_code error;
    // Given an error code, status reports a failure there instead of throwing. It follows links,
    // so a link to a regular file passes.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return "cannot read '" + path + "': " + (error ? error.message() : std::string("No such file or directory"));
    if (!std::filesystem::is_regular_file(status))
        return "'" + path + "' is not a regular file";
    return std::nullopt;
}

std::string ClippedInput(const std::string& text)
{
    constexpr std::size_t most = 200;
    if (text.size() <= most)
        return text;
    // Cut at the start of a character, never inside one.
    std::size_t end = most;
    // A byte 10xxxxxx continues a UTF-8 character. With a two-byte character at 199 and 200,
    // text[200] is such a byte, so end falls to 199 and the whole character is dropped.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "…";
}

std::int32_t ReadCountOption(const std::string& text, std::int32_t lowest, const std::string& option)
{
    if (const std::optional<std::int32_t> count = ReadCountText(text, lowest))
        return *count;
    throw UsageError{"option " + option + " needs a whole number from " + std::to_string(lowest) +
                     " to 2147483647 in decimal digits, not '" + ClippedInput(text) + "'"};
}

std::optional<std::int32_t> ReadCountText(const std::string& text, std::int32_t lowest)
{
    // Ten characters hold 2147483647 and keep the sum below within 64 bits, so the range is
    // checked only once at the end. Leading zeros count too: eleven digits are refused whatever
    // their value.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::int64_t count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + (c - '0');
    }
    if (count < lowest || count > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(count);
}

Exception OptionFailure(const std::string& option, const std::string& failure)
{
    return Exception("option " + option + ": " + failure);
}

double ReadOptionNumber(const std::string& text, const std::string& separator, const std::string& option)
{
    try {
        return ReadFieldValue(text, separator);
    } catch (...) {
        throw OptionFailure(option, CurrentFailure().Message());
    }
}

UsageError TooManySteps(const std::string& options, const std::string& recorded)
{
    return {"options " + options + ": a run of (transient + " + recorded + ") * M steps needs at most " +
            std::to_string(INT32_MAX - 1)};
}
