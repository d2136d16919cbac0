#pragma once

#include <QImage>
#include <QWidget>

// Shows a picture at its own size; a left click on it reports the pixel; a
// right click, or the copy key while it has the focus (a click gives it),
// asks for the picture to be copied.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);
    void SetImage(const QImage& image);
    const QImage& Image() const { return image_; }
    QSize sizeHint() const override { return image_.size(); }

signals:
    void clicked(int x, int y);
    void copyAsked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage image_;
};
