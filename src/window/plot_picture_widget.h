#pragma once

#include <QWidget>

#include "plot/raster_surface.h"

// A plot picture: it owns a raster picture of its own size, whose surface is
// created by the first Compute, and only shows it. Until then the window's
// background shows through. A left click is reported as clicked().
class PlotPictureWidget : public QWidget {
    Q_OBJECT
public:
    PlotPictureWidget(int width, int height, QWidget* parent);

    RasterPicture& Picture() { return picture_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    RasterPicture picture_;
    bool pressed_ = false;
};
