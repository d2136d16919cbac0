#pragma once
// Where a picture carries a text, as the pictures' own font draws it.

#include <optional>
#include <string>

#include "plot/label_font.h"
#include "plot/raster_surface.h"

// The left edge of the first place in rows [top, bottom) where `text` is
// drawn as TextOut draws it, if any.
inline std::optional<int> FindText(const RasterSurface& surface, const std::string& text, int top, int bottom)
{
    RasterSurface label(LabelWidth(text), labelCellHeight);
    label.TextOut(0, 0, text);
    const auto at = [](const RasterSurface& s, int x, int y) { return s.Pixels()[y * s.Width() + x]; };
    for (int y = top; y + label.Height() <= bottom; ++y)
        for (int x = 0; x + label.Width() <= surface.Width(); ++x) {
            bool same = true;
            for (int v = 0; v < label.Height() && same; ++v)
                for (int u = 0; u < label.Width() && same; ++u)
                    same = at(surface, x + u, y + v) == at(label, u, v);
            if (same)
                return x;
        }
    return std::nullopt;
}
