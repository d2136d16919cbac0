#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

// Shows a picture at its own size. A left click on it reports the pixel; a
// drag with the left button, a rectangle shown as it is dragged, reports
// the rectangle; the pointer's pixel is reported as it moves, and its
// leaving. A right click, or the copy key while it has the focus (a click
// gives it), asks for the picture to be copied. A mark, an outline in red,
// can be shown over the picture; the picture itself stays as it is.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);
    void SetImage(const QImage& image);
    const QImage& Image() const { return image_; }
    QSize sizeHint() const override { return image_.size(); }
    // The outline around the rectangle, or none.
    void SetMark(std::optional<QRect> mark);

signals:
    void clicked(int x, int y);
    void dragged(int x0, int y0, int x1, int y1);
    void hovered(int x, int y);
    void left();
    void copyAsked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage image_;
    std::optional<QRect> mark_;
    std::optional<QPoint> pressed_;  // where the left button went down
    QPoint pointer_;
};
