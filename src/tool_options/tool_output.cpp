/*
 * Writes a tool's message and returns the matching exit code, leaving the exit to the caller.
 */
#include "tool_options/tool_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "numeric/utf8_text.h"

int PrintToStandardOutput(const char* tool, const std::string& text)
{
    // fputs may only fill the buffer, so a full disk can first show at the flush.
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", tool, std::strerror(errno));
        return exitOutputFailed;
    }
    return exitSuccess;
}

int SayUsageError(const char* tool, const UsageError& error)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", tool, EscapeControlCharacters(error.message).c_str(), tool);
    return exitUsageError;
}
