/*
 * Passes every call on to the one picture the constructor made, an orbit diagram or a locking map.
 * Nothing refills the optionals afterwards, so an empty diagram_ means map_ can be dereferenced
 * without a check.
 */
#include "explore/sweep_picture.h"

SweepPicture::SweepPicture(const SweepInputs& sweep)
{
    // Any size but one reads varied[1], so two variations must be there.
    if (sweep.varied.size() == 1)
        diagram_.emplace(sweep.varied[0]);
    else
        map_.emplace(sweep.varied[0], sweep.varied[1], sweep.base.lyapunov);
}

int SweepPicture::Width() const
{
    return diagram_ ? orbitDiagramWidth : map_->Width();
}

int SweepPicture::Height() const
{
    return diagram_ ? orbitDiagramHeight : map_->Height();
}

void SweepPicture::Add(const SweepResult& result)
{
    if (diagram_)
        diagram_->Add(result);
    else
        map_->Add(result);
}

RasterSurface SweepPicture::Draw() const
{
    RasterSurface surface(Width(), Height());
    if (diagram_)
        diagram_->Draw(surface);
    else
        map_->Draw(surface);
    return surface;
}

std::optional<std::int64_t> SweepPicture::RunAt(int x, int y) const
{
    return diagram_ ? diagram_->RunAt(x, y) : map_->RunAt(x, y);
}
