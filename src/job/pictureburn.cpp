#include "job/pictureburn.h"
#include "common/designunits.h"

#include "document/designrules.h"
#include "document/nativeattributes.h"
#include "document/svgvalues.h"
#include "gcode/rasterimage.h"

#include <QBuffer>
#include <QBrush>
#include <QColor>
#include <QByteArray>

#include <algorithm>
#include <cmath>

namespace {

double numberOr(const QDomElement &element, const char *name, double fallback)
{
    bool present = false;
    const double value = getFloatTrait(element, QString::fromLatin1(name), &present);
    return present ? value : fallback;
}

bool pictureModeOf(const QString &type, PictureMode *mode)
{
    // In the order of imageModes().
    static const QList<PictureMode> modes = {PictureMode::BlackWhite,        PictureMode::Halftone,
                                             PictureMode::Grey,              PictureMode::FloydSteinberg,
                                             PictureMode::JarvisJudiceNinke, PictureMode::Stucki,
                                             PictureMode::Atkinson,          PictureMode::Sierra,
                                             PictureMode::Bayer};
    const int index = imageModes().indexOf(type);
    if (index < 0)
        return false;
    *mode = modes.at(index);
    return true;
}

// An opacity as written (a number or a percentage); values SVG readers cannot
// use count as opaque, as the canvas takes them.
double opacityOf(const QString &text)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return 1;
    bool ok = false;
    const double v = value.endsWith(QLatin1Char('%')) ? value.chopped(1).toDouble(&ok) / 100 : value.toDouble(&ok);
    return ok && v >= 0 && v <= 1 ? v : 1;
}

// A paint that is a gradient or a colour short of opaque.
bool paintIsToned(const QString &paint)
{
    const QString value = paint.trimmed();
    if (value.startsWith(QLatin1String("url(")))
        return true;
    bool ok = false;
    const QBrush brush = getRGBColorTrait(value, &ok);
    return ok && brush.style() != Qt::NoBrush && brush.color().alpha() < 255;
}

PictureTone pictureToneOf(const QDomElement &image)
{
    PictureTone tone;
    tone.brightness = numberOr(image, NativeAttribute::ImageBrightness, 0);
    tone.contrast = numberOr(image, NativeAttribute::ImageContrast, 0);
    tone.gamma = numberOr(image, NativeAttribute::ImageGamma, 1);
    tone.negative = image.attribute(QString::fromLatin1(NativeAttribute::ImageNegative)) == QLatin1String("1");
    tone.minPower = numberOr(image, NativeAttribute::ImageMinPower, 0);
    tone.maxPower = numberOr(image, NativeAttribute::ImageMaxPower, 100);
    return tone;
}

} // namespace

namespace {

// The element's picture mode and tone, and the size in pixels its picture is
// prepared at; false for a mode the program does not burn.
bool preparation(const QDomElement &image, double *width, double *height, double defaultSpacing, PictureMode *mode,
                 PictureTone *tone)
{
    const QString type = image.attribute(QString::fromLatin1(NativeAttribute::Image));
    if (!pictureModeOf(type, mode))
        return false;
    if (isDitherImageMode(type)) {
        // Dots of a dither are burn dots: one pixel per raster line.
        const double spacing = numberOr(image, NativeAttribute::ScanAccuracy, defaultSpacing);
        if (std::isfinite(spacing) && spacing > 0) {
            *width = *width * MillimetresPerDesignUnit / spacing;
            *height = *height * MillimetresPerDesignUnit / spacing;
        }
    }
    *tone = pictureToneOf(image);
    return true;
}

} // namespace

bool prepareElementPicture(const QDomElement &image, QString &href, double width, double height,
                           double defaultSpacing, QString *prepared)
{
    PictureMode mode = PictureMode::Grey;
    PictureTone tone;
    if (!preparation(image, &width, &height, defaultSpacing, &mode, &tone))
        return false;
    *prepared = preparePictureBase64(href, width, height, mode, tone);
    return true;
}

QImage pictureAsBurned(const QDomElement &image, const QImage &picture, double width, double height,
                       double defaultSpacing)
{
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "png"))
        return {};
    QString href = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
    QString prepared;
    if (!prepareElementPicture(image, href, width, height, defaultSpacing, &prepared) || prepared.isEmpty())
        return {};
    return QImage::fromData(QByteArray::fromBase64(prepared.toLatin1()), "png");
}

namespace {

// The item panel marks a fill to be engraved with black at half alpha
// ("#80000000"), which a saved design carries as black with fill-opacity
// 0.502: the canvas shows it see-through so that what lies below stays in
// sight, and it burns solid. A mark, not a tone.
bool isEngravingMark(const QDomElement &element, const QString &fill)
{
    bool ok = false;
    const QColor colour = getRGBColorTrait(fill, &ok).color();
    if (!ok || colour.red() != 0 || colour.green() != 0 || colour.blue() != 0)
        return false;
    if (colour.alpha() == 0x80)
        return true;
    if (colour.alpha() != 255)
        return false;
    const double opacity =
        opacityOf(inheritedPresentationValue(element, QStringLiteral("fill-opacity"), QStringLiteral("1")));
    return std::abs(opacity - 0.502) < 0.0005 && isOwnDesign(element.ownerDocument().documentElement());
}

} // namespace

bool isTonedFill(const QDomElement &element)
{
    static const QStringList shapes = {QStringLiteral("rect"),     QStringLiteral("circle"),
                                       QStringLiteral("ellipse"),  QStringLiteral("line"),
                                       QStringLiteral("polyline"), QStringLiteral("polygon"),
                                       QStringLiteral("path"),     QStringLiteral("text")};
    if (!shapes.contains(element.tagName()) || !isFilled(element))
        return false;
    const QString fill = resolvedFill(element);
    const bool mark = isEngravingMark(element, fill);
    if (!mark && paintIsToned(fill))
        return true;
    if (!mark
        && opacityOf(inheritedPresentationValue(element, QStringLiteral("fill-opacity"), QStringLiteral("1"))) < 1)
        return true;
    // The stroke of a filled shape is engraved with its fill.
    const QString stroke = inheritedPresentationValue(element, QStringLiteral("stroke"), QStringLiteral("none"));
    if (stroke != QLatin1String("none") && !stroke.isEmpty()
        && (paintIsToned(stroke)
            || opacityOf(inheritedPresentationValue(element, QStringLiteral("stroke-opacity"), QStringLiteral("1")))
                < 1))
        return true;
    for (QDomElement e = element; !e.isNull(); e = e.parentNode().toElement()) {
        if (opacityOf(presentationValue(e, QStringLiteral("opacity"))) < 1)
            return true;
        for (const QString &name : {QStringLiteral("mask"), QStringLiteral("filter")}) {
            const QString value = presentationValue(e, name);
            if (!value.isEmpty() && value != QLatin1String("none"))
                return true;
        }
    }
    return false;
}

QString tonedFillMode(const QDomElement &element)
{
    const QString own = element.attribute(QString::fromLatin1(NativeAttribute::Image));
    return imageModes().contains(own) ? own : QString::fromLatin1(ImageModeHalftone);
}

QImage toneAsBurned(const QDomElement &element, const QImage &look, double defaultSpacing)
{
    if (look.isNull())
        return {};
    const QImage argb = look.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    // The look over white, and how much of it is the shape's own paint.
    QImage grey(width, height, QImage::Format_Grayscale8);
    QImage share(width, height, QImage::Format_Grayscale8);
    if (grey.isNull() || share.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *g = grey.scanLine(y);
        uchar *a = share.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double alpha = qAlpha(in[x]) / 255.0;
            const double colour = 0.299 * qRed(in[x]) + 0.587 * qGreen(in[x]) + 0.114 * qBlue(in[x]);
            g[x] = uchar(qBound(0.0, std::round(colour * alpha + 255 * (1 - alpha)), 255.0));
            a[x] = uchar(qAlpha(in[x]));
        }
    }
    // Prepared as a picture of the element in its mode.
    QDomElement asPicture = element.cloneNode(false).toElement();
    asPicture.setAttribute(QString::fromLatin1(NativeAttribute::Image), tonedFillMode(element));
    PictureMode mode = PictureMode::Halftone;
    PictureTone tone;
    double preparedWidth = width;
    double preparedHeight = height;
    if (!preparation(asPicture, &preparedWidth, &preparedHeight, defaultSpacing, &mode, &tone))
        return {};
    const QImage burned = preparePicture(grey, preparedWidth, preparedHeight, mode, tone);
    if (burned.isNull())
        return {};
    // Dithers are prepared at the raster's resolution: the shape's share follows.
    if (burned.size() != share.size())
        share = share.scaled(burned.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage result(burned.size(), QImage::Format_ARGB32);
    if (result.isNull())
        return {};
    for (int y = 0; y < burned.height(); ++y) {
        const uchar *v = burned.constScanLine(y);
        const uchar *a = share.constScanLine(y);
        QRgb *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < burned.width(); ++x) {
            // Over white this gives v: the shape's share of cover, more where
            // a dot must be darker than that share can paint.
            const double wanted = v[x];
            const double alpha = std::max(a[x] / 255.0, 1 - wanted / 255);
            if (alpha <= 0) {
                out[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            const int colour = int(qBound(0.0, std::round((wanted - 255 * (1 - alpha)) / alpha), 255.0));
            out[x] = qRgba(colour, colour, colour, int(std::round(alpha * 255)));
        }
    }
    return result;
}
