/*
 * Paints a raster picture unscaled at the top left of a widget fixed to its size, and keeps one
 * flag from press to release to tell a click.
 */
#include "window/plot_picture_widget.h"
#include "plot/qt/raster_image.h"

#include <QMouseEvent>
#include <QPainter>

PlotPictureWidget::PlotPictureWidget(int width, int height, QWidget* parent)
    : QWidget(parent), picture_(width, height)
{
    setFixedSize(width, height);
    setFocusPolicy(Qt::NoFocus);
}

void PlotPictureWidget::paintEvent(QPaintEvent*)
{
    if (!picture_.HasSurface())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, ViewOf(picture_.Drawn()));
}

void PlotPictureWidget::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

// A click is a left press and its release over the picture.
void PlotPictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared on a release of another button too, so no later release can reuse this press.
    pressed_ = false;
    if (click)
        emit clicked();
}
