#pragma once
// What a picture shows, pixel by pixel.

#include <QImage>

// How many pixels have the colour.
inline int Count(const QImage& image, QRgb color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == color;
    return count;
}

inline bool HasColor(const QImage& image, QRgb color)
{
    return Count(image, color) > 0;
}

inline bool AllWhite(const QImage& image)
{
    return Count(image, 0xFFFFFFFF) == image.width() * image.height();
}
