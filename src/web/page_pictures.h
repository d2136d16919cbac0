#pragma once
// The canvases the core's pictures go to, by the number a picture message
// carries. The page's scripts take these names from page-data, so that each
// number is written here only.

enum class PagePicture {
    timePlot = 0,          // the main window's two pictures
    phasePortrait = 1,
    sweep = 2,             // the explorer's orbit diagram or map
    runTimePlot = 3,       // the clicked run's two plots
    runPhasePortrait = 4,
};

struct PagePictureName {
    PagePicture picture;
    const char* name;
};

inline constexpr PagePictureName pagePictureNames[] = {
    {PagePicture::timePlot, "timePlot"},
    {PagePicture::phasePortrait, "phasePortrait"},
    {PagePicture::sweep, "sweep"},
    {PagePicture::runTimePlot, "runTimePlot"},
    {PagePicture::runPhasePortrait, "runPhasePortrait"},
};
