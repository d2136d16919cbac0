/*
 * Gives a surface without curve drawing of its own a polyline built from that surface's
 * primitives, one full step per sample.
 */
#include "plot/drawing_surface.h"

namespace {

class PrimitiveCurve final : public Curve {
public:
    PrimitiveCurve(DrawingSurface& s, Color color) : s_(s), color_(color) {}
    void Start(Pixel p) override { s_.MoveTo(p.x, p.y); }
    void Extend(const Pixel* samples, int count) override
    {
        for (int i = 0; i < count; ++i) {
            s_.SetPenColor(color_);
            // LineTo leaves out its end pixel, so the sample's pixel is set separately.
            s_.SetPixel(samples[i].x, samples[i].y, color_);
            s_.LineTo(samples[i].x, samples[i].y);
        }
    }
    void Finish() override {}
    bool PixelsOnly() const override { return false; }

private:
    DrawingSurface& s_;
    Color color_;
};

}  // namespace

std::unique_ptr<Curve> DrawingSurface::BeginCurve(Color color, std::int64_t)
{
    return std::make_unique<PrimitiveCurve>(*this, color);
}
