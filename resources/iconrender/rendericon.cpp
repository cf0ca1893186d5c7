// Build-time helper: renders an SVG pictogram into a square PNG.
// Usage: scribo_render_icon SOURCE.svg TARGET.png SIZE
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    // Set before the application object exists, so Qt picks the offscreen platform and the helper
    // runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: scribo_render_icon SOURCE.svg TARGET.png SIZE\n");
        return 2;
    }
    // toInt gives 0 for text that is not a number, which the check below rejects along with an
    // unreadable SVG.
    const int size = QByteArray(argv[3]).toInt();
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid() || size <= 0) {
        std::fprintf(stderr, "scribo_render_icon: cannot render %s\n", argv[1]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "scribo_render_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
