/*
 * Shows one image unscaled from the corner of a widget fixed to its size, so a click's position is
 * the picture's pixel.
 */
#include "explorer/picture_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::SetImage(const QImage& image)
{
    // Compared before image_ is overwritten, or no change would be seen.
    const bool resized = image.size() != image_.size();
    image_ = image;
    if (resized) {
        setFixedSize(image_.size());
        updateGeometry();
    }
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(event->position().toPoint().x(), event->position().toPoint().y());
    else if (event->button() == Qt::RightButton)
        emit copyAsked();
}

void PictureView::keyPressEvent(QKeyEvent* event)
{
    // Other keys go to the base class, which lets a parent widget handle them.
    if (event->matches(QKeySequence::Copy))
        emit copyAsked();
    else
        QWidget::keyPressEvent(event);
}
