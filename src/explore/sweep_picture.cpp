/*
 * Picks the picture class and its memory figure by the same PictureOf choice, so the figure
 * counted beforehand belongs to the class that is then built.
 */
#include "explore/sweep_picture.h"

#include "explore/locking_map.h"
#include "explore/orbit_diagram.h"
#include "explore/staircase.h"

RasterSurface SweepPicture::Drawn() const
{
    RasterSurface surface(Width(), Height());
    Draw(surface);
    return surface;
}

std::unique_ptr<SweepPicture> MakeSweepPicture(const SweepInputs& sweep)
{
    // The map leaves the switch for the return below it; a kind added here needs its case in
    // SweepPictureMemory too, or the two disagree.
    switch (PictureOf(sweep.picture, sweep.varied.size())) {
    case PictureKind::orbitDiagram:
        return std::make_unique<OrbitDiagram>(sweep);
    case PictureKind::staircase:
        return std::make_unique<Staircase>(sweep);
    case PictureKind::lockingMap:
        break;
    }
    return std::make_unique<LockingMap>(sweep);
}

std::uint64_t SweepPictureMemory(const SweepInputs& sweep)
{
    switch (PictureOf(sweep.picture, sweep.varied.size())) {
    case PictureKind::orbitDiagram:
        return OrbitDiagram::Memory(sweep);
    case PictureKind::staircase:
        return Staircase::Memory(sweep);
    case PictureKind::lockingMap:
        break;
    }
    return LockingMap::Memory(sweep);
}
