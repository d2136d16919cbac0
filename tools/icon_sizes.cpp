// Writes the application icon in the sizes the desktop's icon theme looks
// for: packaging/icons/NxN.png, drawn once here and shipped with the package.
// The icon is 32 × 32 pixel art: whole multiples of it keep its pixels sharp
// (each becomes a square), the smaller and the odd sizes are smoothed.
// icon-sizes FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstdio>

#include "app/kelvora_icon.xpm"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon-sizes FOLDER\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    const QImage icon = QPixmap(kelvora_icon_xpm).toImage().convertToFormat(QImage::Format_ARGB32);
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const Qt::TransformationMode mode = size % icon.width() == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
        const QString path = QString("%1/%2x%2.png").arg(argv[1]).arg(size);
        if (!icon.scaled(size, size, Qt::IgnoreAspectRatio, mode).save(path)) {
            std::fprintf(stderr, "icon-sizes: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
