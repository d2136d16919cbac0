// The Compute without Qt, for comparing platforms where the window and the
// batch tool are not built: the same options as kelvora-batch for the fields,
// --details and --separator, the listing on standard output, the failure
// text as the last line of standard error (exit code 1), and each picture
// written as a binary PPM where --time-plot or --phase-plot asks.

#include <cstdio>
#include <map>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "compute/compute_command.h"
#include "failure.h"
#include "plot/picture_sizes.h"
#include "plot/raster_surface.h"
#include "run/field_defaults.h"

namespace {

const std::map<std::string, Field> fieldOptions = {
    {"--x0", Field::ex0}, {"--y0", Field::ey0}, {"--h", Field::eh},  {"--k", Field::ek},
    {"--a1", Field::ea1}, {"--a2", Field::ea2}, {"--a3", Field::ea3},
};

class DriverInputs : public RunInputs {
public:
    std::map<Field, std::string> texts;
    std::string separator = ",";
    bool details = false;

    std::string FieldText(Field field) const override
    {
        if (const auto given = texts.find(field); given != texts.end())
            return given->second;
        return DefaultFieldText(field, separator);
    }
    bool DetailsShown() const override { return details; }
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
    DriverInputs inputs;
    std::string timePlot, phasePlot;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--details")
            inputs.details = true;
        else if (option == "--separator" && hasValue)
            inputs.separator = argv[++i];
        else if (option == "--time-plot" && hasValue)
            timePlot = argv[++i];
        else if (option == "--phase-plot" && hasValue)
            phasePlot = argv[++i];
        else if (fieldOptions.count(option) && hasValue)
            inputs.texts[fieldOptions.at(option)] = argv[++i];
        else {
            std::fprintf(stderr, "listing-driver: unknown option %s\n", option.c_str());
            return 2;
        }
    }

    StdoutLines listing;
    RasterPicture iimg(timePlotWidth, timePlotHeight);
    RasterPicture iimg2(phasePlotWidth, phasePlotHeight);
    std::string failure;
    try {
        ComputeAndDraw(inputs, listing, inputs.separator, iimg, iimg2, SystemMemoryLimits);
    } catch (...) {
        failure = FailureBoxText(CurrentFailure().Message());
    }
    std::fflush(stdout);
    if (!timePlot.empty())
        WritePpm(iimg, timePlot);
    if (!phasePlot.empty())
        WritePpm(iimg2, phasePlot);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    return 0;
}
