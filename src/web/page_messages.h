#pragma once
// What the core sends the page's worker: texts and pictures, through the
// functions the worker's script defines (kelvoraPostText, kelvoraPostPicture).

#include <string_view>

#include "plot/raster_surface.h"
#include "web/page_pictures.h"

// Text goes out with its length: a field's text in a failure may hold a NUL.
void Post(const char* kind, std::string_view text);

// The surface's pixels as RGBA, for the canvas `which`.
void PostPicture(PagePicture which, const RasterSurface& surface);
