// The Compute without Qt, for comparing platforms where the window and the
// batch tool are not built: the same options as kelvora-batch for the fields,
// --details and --separator, the listing on standard output, the failure
// text as the last line of standard error (exit code 1), and each picture
// written as a binary PPM where --time-plot or --phase-plot asks.

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "compute/compute_session.h"

namespace {

const std::map<std::string, Field> fieldOptions = {
    {"--x0", Field::ex0}, {"--y0", Field::ey0}, {"--h", Field::eh},  {"--k", Field::ek},
    {"--a1", Field::ea1}, {"--a2", Field::ea2}, {"--a3", Field::ea3},
};

class StdoutLines : public ListingSink {
public:
    void AppendLine(const std::string& line) override
    {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
};

void WritePpm(RasterPicture& picture, const std::string& path)
{
    const RasterSurface& surface = static_cast<const RasterSurface&>(picture.Surface());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", surface.Width(), surface.Height());
    const std::uint32_t* pixels = surface.Pixels();
    for (int i = 0; i < surface.Width() * surface.Height(); ++i) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixels[i] >> 16),
                                      static_cast<unsigned char>(pixels[i] >> 8),
                                      static_cast<unsigned char>(pixels[i])};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv)
{
#if defined(_WIN32)
    // The same bytes as elsewhere: no carriage returns.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    std::map<Field, std::string> texts;
    std::string separator = ",";
    bool details = false;
    std::string timePlot, phasePlot;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--details")
            details = true;
        else if (option == "--separator" && hasValue)
            separator = argv[++i];
        else if (option == "--time-plot" && hasValue)
            timePlot = argv[++i];
        else if (option == "--phase-plot" && hasValue)
            phasePlot = argv[++i];
        else if (fieldOptions.count(option) && hasValue)
            texts[fieldOptions.at(option)] = argv[++i];
        else {
            std::fprintf(stderr, "listing-driver: unknown option %s\n", option.c_str());
            return exitUsageError;
        }
    }

    StdoutLines listing;
    ComputeSession session;
    session.Run(GivenFields(std::move(texts), details, separator), listing);
    std::fflush(stdout);
    if (!timePlot.empty())
        WritePpm(session.timePlot, timePlot);
    if (!phasePlot.empty())
        WritePpm(session.phasePortrait, phasePlot);
    if (session.Failure())
        std::fprintf(stderr, "%s\n", session.Failure()->c_str());
    return session.ExitCode();
}
