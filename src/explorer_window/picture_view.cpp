/*
 * Turns raw mouse and key events into pixel signals and paints the image with its overlays. A left
 * press sets pressed_, moves update pointer_, and the release clears pressed_ and decides between
 * click and drag. Painting uses the same threshold, so the dashed rectangle shows just when a
 * release there would report a drag.
 */
#include "explorer_window/picture_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A press and release nearer than this is a click, not a drag.
constexpr int dragDistance = 4;

QRect Spanned(QPoint a, QPoint b)
{
    return QRect(a, b).normalized();
}

bool IsDrag(QPoint a, QPoint b)
{
    // Horizontal and vertical distances are added: a move of (2, 2) gives 4 and is a drag, (3, 0)
    // gives 3 and is a click.
    return (a - b).manhattanLength() >= dragDistance;
}

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovered would stay
    // silent otherwise.
    setMouseTracking(true);
}

void PictureView::SetImage(const QImage& image)
{
    const bool resized = image.size() != image_.size();
    image_ = image;
    if (resized) {
        setFixedSize(image_.size());
        updateGeometry();
    }
    update();
}

void PictureView::SetMark(std::optional<QRect> mark)
{
    mark_ = mark;
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    painter.setBrush(Qt::NoBrush);
    if (mark_) {
        painter.setPen(QPen(Qt::red, 1));
        // Leaves a one-pixel gap around the mark: for columns 10 to 14 the outline falls on
        // columns 8 and 16, as drawRect draws its far edge one pixel past the rectangle.
        painter.drawRect(mark_->adjusted(-2, -2, 1, 1));
    }
    if (pressed_ && IsDrag(*pressed_, pointer_)) {
        painter.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        painter.drawRect(Spanned(*pressed_, pointer_));
    }
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        pressed_ = at;
        pointer_ = at;
    } else if (event->button() == Qt::RightButton) {
        emit copyAsked();
    }
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    pointer_ = event->position().toPoint();
    if (pressed_)
        update();
    emit hovered(pointer_.x(), pointer_.y());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    const QPoint from = *pressed_;
    const QPoint to = event->position().toPoint();
    // Cleared before the signals go out, so the repaint no longer draws the drag rectangle.
    pressed_.reset();
    update();
    if (IsDrag(from, to))
        emit dragged(from.x(), from.y(), to.x(), to.y());
    else
        emit clicked(from.x(), from.y());
}

void PictureView::leaveEvent(QEvent*)
{
    emit left();
}

void PictureView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        emit copyAsked();
    else
        QWidget::keyPressEvent(event);
}
