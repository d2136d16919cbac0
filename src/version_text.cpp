/*
 * Builds the --version text, each line ended by a line feed, the arithmetic line chosen at compile
 * time.
 */
#include "version_text.h"

#include "commit.h"
#include "version.h"

std::string VersionText(const std::string& program, MpiLine mpi)
{
    std::string text = program + ' ' + kelvoraVersion + '\n';
#if defined(KELVORA_SOFT_EXTENDED)
    text += "arithmetic: extended precision in software (64-bit significand, the x87's bits)\n";
#else
    text += "arithmetic: the x87's extended precision (long double, 64-bit significand)\n";
#endif
    // `none` leaves the line out, while `without` still prints "MPI: no".
    if (mpi != MpiLine::none)
        text += std::string("MPI: ") + (mpi == MpiLine::with ? "yes" : "no") + '\n';
    return text + "commit: " + kelvoraCommit + '\n';
}
