/*
 * Hands texts and pictures to the worker's script as byte ranges of the core's memory, pictures
 * first unpacked into RGBA bytes.
 */
#include "web/page_messages.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

namespace {

// A view, not a copy: its bytes hold only while the caller's text lives unchanged.
EM_JS(void, PostBytes, (const char* kind, const char* text, std::size_t length), {
    kelvoraPostText(UTF8ToString(kind), HEAPU8.subarray(text, text + length));
});

// slice copies, so the picture outlasts the vector that PostPicture frees on return.
EM_JS(void, PostRgba, (int which, const std::uint8_t* rgba, int width, int height), {
    kelvoraPostPicture(which, HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});

}  // namespace

void Post(const char* kind, std::string_view text)
{
    PostBytes(kind, text.data(), text.size());
}

void PostPicture(PagePicture which, const RasterSurface& surface)
{
    const std::size_t count = static_cast<std::size_t>(surface.Width()) * static_cast<std::size_t>(surface.Height());
    std::vector<std::uint8_t> rgba(count * 4);
    const std::uint32_t* pixels = surface.Pixels();
    for (std::size_t i = 0; i < count; ++i) {
        // Pixel 0x00123456 becomes bytes 12 34 56 FF: the top byte is dropped, and alpha is always
        // opaque.
        rgba[4 * i] = static_cast<std::uint8_t>(pixels[i] >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(pixels[i]);
        rgba[4 * i + 3] = 0xFF;
    }
    PostRgba(static_cast<int>(which), rgba.data(), surface.Width(), surface.Height());
}
