// Build-time tool: renders SVG pictograms to the PNG files the program's
// resources name. Usage: scribo_iconrender SIZE OUTDIR ICON.svg...
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() < 4) {
        err << "usage: scribo_iconrender SIZE OUTDIR ICON.svg...\n";
        return 2;
    }
    // toInt gives 0 for text that is not a number, so such a size fails the check below just like
    // a negative one.
    const int size = args.at(1).toInt();
    const QString outDir = args.at(2);
    if (size <= 0) {
        err << "bad size " << args.at(1) << '\n';
        return 2;
    }
    for (int i = 3; i < args.size(); ++i) {
        QSvgRenderer renderer(args.at(i));
        if (!renderer.isValid()) {
            err << "cannot read " << args.at(i) << '\n';
            return 1;
        }
        // Premultiplied ARGB filled with transparent keeps every area the SVG leaves unpainted
        // see-through in the PNG.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        // completeBaseName drops only the last suffix, so "pen.tool.svg" becomes
        // OUTDIR/pen.tool.png; the first file that fails ends the run and keeps the PNGs already
        // written.
        const QString out = outDir + QLatin1Char('/') + QFileInfo(args.at(i)).completeBaseName() + QStringLiteral(".png");
        if (!image.save(out, "PNG")) {
            err << "cannot write " << out << '\n';
            return 1;
        }
    }
    return 0;
}
