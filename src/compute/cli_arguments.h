#pragma once
// The command-line tools read their options with CLI11.

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "compute/compute_session.h"

// What the tools answer whatever else is on the command line: "-h" or
// "--help" (help), "--version" (version), the first of them that is there.
enum class Asked { nothing, help, version };
inline Asked AskedForHelpOrVersion(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (argument == "-h" || argument == "--help")
            return Asked::help;
        if (argument == "--version")
            return Asked::version;
    }
    return Asked::nothing;
}

// Hands the arguments to CLI11 the way it takes them (the last first).
// "--name=" gives an option that takes a value the empty text, as a field
// left empty is, instead of taking the next argument for its value; a flag
// given a value is a usage error. CLI11's own errors come out as they are.
inline void ParseArguments(CLI::App& app, const std::vector<std::string>& arguments)
{
    std::vector<std::string> reversed;
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) {
        const std::string& argument = *it;
        const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, equals);
        const CLI::Option* const option = equals != std::string::npos ? app.get_option_no_throw(name) : nullptr;
        if (option != nullptr && option->get_expected_max() == 0)
            throw UsageError{"option " + name + " takes no value"};
        if (option != nullptr && equals + 1 == argument.size()) {
            reversed.emplace_back();
            reversed.push_back(name);
        } else {
            reversed.push_back(argument);
        }
    }
    app.parse(reversed);
}
