// The page's side of the core: Compute, About and failure texts, called
// from the page's worker. Results go back as messages through the functions
// the worker's script defines (kelvoraPostText, kelvoraPostPicture).

#include <emscripten/emscripten.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "compute/about_lines.h"
#include "compute/compute_session.h"
#include "failure.h"
#include "plot/raster_surface.h"
#include "web/page_fields.h"
#include "web/page_messages.h"

namespace {

// Lines sent to the page a megabyte at a time, each ending in a line feed.
// A page's text has a most it can hold (in UTF-16 code units); a listing
// that would pass it ends with "Out of memory", keeping every line before it.
class PageListing : public ListingSink {
public:
    explicit PageListing(double budget) : budget_(budget) {}

    void AppendLine(const std::string& line) override
    {
        const double units = static_cast<double>(CodeUnits(line) + 1);
        if (used_ + units > budget_) {
            Flush();
            ThrowMemoryFailure(MemoryShortage::elsewhere);
        }
        used_ += units;
        buffer_ += line;
        buffer_ += '\n';
        if (buffer_.size() >= chunkBytes)
            Flush();
    }

    void Flush()
    {
        if (!buffer_.empty())
            Post("lines", buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t chunkBytes = std::size_t{1} << 20;

    // UTF-16 code units of UTF-8 text: one per character, two above U+FFFF.
    static std::size_t CodeUnits(std::string_view text)
    {
        std::size_t units = 0;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            units += (byte & 0xC0) != 0x80;
            units += byte >= 0xF0;
        }
        return units;
    }

    double budget_;
    double used_ = 0;
    std::string buffer_;
};

class NoListing : public ListingSink {
public:
    void AppendLine(const std::string&) override {}
};

void PostPictureOf(PagePicture which, const RasterPicture& picture)
{
    if (picture.HasSurface())
        PostPicture(which, picture.Drawn());
}

std::string_view Text(const char* text, int length)
{
    return {text, static_cast<std::size_t>(length)};
}

}  // namespace

extern "C" {

// One Compute: the seven texts (in fieldOrder) with their byte lengths, the
// details flag, the separator and how many code units the listing may hold.
// Posts "lines" chunks, then each picture that has a surface, then "failure"
// with the failure box's text or "done".
EMSCRIPTEN_KEEPALIVE void kelvora_compute(const char* const* texts, const int* lengths, int details,
                                          const char* separator, int separatorLength, double listingBudget)
{
    std::map<Field, std::string> fields;
    for (int i = 0; i < fieldCount; ++i)
        fields[fieldOrder[i]] = Text(texts[i], lengths[i]);
    const GivenFields inputs(std::move(fields), details != 0, std::string(Text(separator, separatorLength)));
    PageListing listing(listingBudget);
    ComputeSession session;
    session.Run(inputs, listing);
    listing.Flush();
    PostPictureOf(PagePicture::timePlot, session.timePlot);
    PostPictureOf(PagePicture::phasePortrait, session.phasePortrait);
    Post(session.Failure() ? "failure" : "done", session.Failure().value_or(""));
}

// About's lines, joined by line feeds.
EMSCRIPTEN_KEEPALIVE void kelvora_about()
{
    const std::vector<std::string> lines = AboutLines();
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    Post("about", text);
}

// The failure box's text for a failure the page itself meets (the clipboard).
EMSCRIPTEN_KEEPALIVE void kelvora_failure_text(const char* message, int length)
{
    Post("failure-text", FailureBoxText(std::string(Text(message, length))));
}

// The failure box's text for memory the browser refused the core's worker.
EMSCRIPTEN_KEEPALIVE void kelvora_memory_failure_text()
{
    Post("failure-text", FailureBoxText(MemoryFailure(MemoryShortage::elsewhere).Message()));
}

// Runs the default inputs with every line listed and nothing sent, so that
// the browser has compiled the hot code fully before the first Compute.
EMSCRIPTEN_KEEPALIVE void kelvora_warm_up()
{
    const GivenFields inputs({}, true, ",");
    NoListing listing;
    ComputeSession session;
    for (int run = 0; run < 3; ++run)
        session.Run(inputs, listing);
}
}
