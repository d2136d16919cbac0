#pragma once

#include <QMargins>
#include <qwindowdefs.h>

// The frame the window manager will put round a top-level window that is
// not shown yet, asked of it beforehand (X11's _NET_REQUEST_FRAME_EXTENTS),
// so that the window can be placed by its outer edges without moving once
// shown. No margins where there is no such window manager or it does not
// answer within a fifth of a second.
QMargins ExpectedFrameMargins(WId window);
