/*
 * Fills closed standard descriptors with the null device and tests streams for a terminal, through
 * the C runtime on Windows and POSIX calls elsewhere.
 */
#include "platform/standard_descriptors.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

void KeepStandardDescriptorsTaken()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) == -1)
            _open("NUL", _O_RDONLY);
    }
}

bool IsTerminal(std::FILE* stream)
{
    return _isatty(_fileno(stream)) != 0;
}
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void KeepStandardDescriptorsTaken()
{
    // Ascending order matters, as open returns the lowest free number: with 0 and 2 closed, the
    // first open lands on 0 and the second on 2.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDONLY);
    }
}

bool IsTerminal(std::FILE* stream)
{
    return isatty(fileno(stream)) != 0;
}
#endif
