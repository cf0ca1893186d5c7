/*
 * Turns an image reference into picture bytes and keeps a design's pictures within pixel limits.
 * readPictureReference sorts a reference into embedded Base64, a local file read from disk, a
 * network address, a missing file or one too large, and pictureProblem gives the report text for
 * the failing kinds. settlePictures walks every "image" element of a document, charging each
 * picture's pixels to one PictureBudget for the whole call. It removes the elements that fail and
 * rewrites the references of the others that are not already data addresses into data addresses.
 */
#include "picturelink.h"

#include "designreport.h"
#include "svgvalues.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <vector>

namespace {

// "C:\pics\a.png" parses as a URL with scheme "c", so this test keeps such a path local; "C:"
// alone is too short to count.
bool isWindowsDrivePath(const QString &text)
{
    return text.size() > 2 && text.at(0).isLetter() && text.at(1) == QLatin1Char(':')
        && (text.at(2) == QLatin1Char('/') || text.at(2) == QLatin1Char('\\'));
}

} // namespace

PictureSource readPictureReference(const QString &href, const QString &designFolder)
{
    PictureSource source;
    const QString reference = href.trimmed();
    if (reference.isEmpty())
        return source;
    if (reference.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        // "data:image/png;base64,..." : the decoder skips anything outside
        // the Base64 alphabet.
        source.kind = PictureSource::Kind::Embedded;
        const int comma = reference.indexOf(QLatin1Char(','));
        // With no comma, indexOf gives -1 and the whole reference is decoded.
        source.bytes = QByteArray::fromBase64(reference.mid(qMax(0, comma)).toLatin1());
        return source;
    }
    QString path;
    const QUrl url(reference);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file")) {
        path = url.toLocalFile();
    } else if (scheme.isEmpty() || isWindowsDrivePath(reference)) {
        // No scheme: the reference is percent-decoded, so "my%20pic.png" names the file "my
        // pic.png".
        path = QUrl::fromPercentEncoding(reference.toUtf8());
    } else {
        source.kind = PictureSource::Kind::NotLocal;
        // Only the first 200 characters are kept for the report.
        source.location = reference.left(200);
        return source;
    }
    // No such file: as the program always has, a value with a comma is
    // Base64 after the first comma, one of Base64 characters alone is Base64
    // as a whole.
    auto missing = [&source, &reference, &scheme](const QString &where) {
        static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/=\\s]+$"));
        if (scheme.isEmpty() && (reference.contains(QLatin1Char(',')) || base64.match(reference).hasMatch())) {
            source.kind = PictureSource::Kind::Embedded;
            const int comma = reference.indexOf(QLatin1Char(','));
            source.bytes = QByteArray::fromBase64(reference.mid(comma + 1).toLatin1());
            return source;
        }
        source.kind = PictureSource::Kind::Missing;
        source.location = where;
        return source;
    };
    // A relative path is resolved against the design folder; without a folder it cannot be found.
    if (QFileInfo(path).isRelative()) {
        if (designFolder.isEmpty())
            return missing(path);
        path = QDir(designFolder).filePath(path);
    }
    path = QDir::cleanPath(path);
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return missing(path);
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > MaxLinkedPictureBytes) {
        source.kind = PictureSource::Kind::TooLarge;
        source.location = path;
        return source;
    }
    source.kind = PictureSource::Kind::LinkedFile;
    source.location = path;
    source.bytes = file.readAll();
    return source;
}

QString pictureProblem(const PictureSource &source)
{
    switch (source.kind) {
    case PictureSource::Kind::Missing:
        return QStringLiteral("image (linked file not found: %1)").arg(QDir::toNativeSeparators(source.location));
    case PictureSource::Kind::TooLarge:
        return QStringLiteral("image (linked file too large: %1)").arg(QDir::toNativeSeparators(source.location));
    case PictureSource::Kind::NotLocal:
        return QStringLiteral("image (linked from the network, not fetched)");
    case PictureSource::Kind::None:
    case PictureSource::Kind::Embedded:
    case PictureSource::Kind::LinkedFile:
        break;
    }
    return QString();
}

bool PictureBudget::claim(qint64 pixels)
{
    // Comparing against the room left avoids overflowing m_used + pixels: with a limit of 100 and
    // 70 used, 30 is granted and 31 refused; negative counts are refused too.
    if (pixels < 0 || pixels > MaxDesignPicturePixels - m_used)
        return false;
    m_used += pixels;
    return true;
}

void PictureBudget::release(qint64 pixels)
{
    // Clamped at zero, so releasing more than was claimed never leaves a negative total.
    m_used = qMax<qint64>(0, m_used - pixels);
}

qint64 picturePixels(const QSize &decodedSize, double width, double height)
{
    // An unreadable picture gives an invalid size and counts as zero decoded pixels.
    const qint64 decoded = decodedSize.isValid() ? qint64(decodedSize.width()) * decodedSize.height() : 0;
    if (decoded > MaxImagePixels)
        return -1;
    if (width == 0 || height == 0)
        return decoded;
    const double limit = double(MaxImagePixels);
    // Written negated so that NaN sizes also land here; a 100x50 picture shown at 20x10 counts
    // 5000 + 200 = 5200.
    if (!(width <= limit && height <= limit && width * height <= limit))
        return decoded; // shown unscaled
    return decoded + qint64(int(width)) * int(height);
}

int settlePictures(QDomDocument &document, const QString &designFolder, DesignReport *report)
{
    std::vector<QDomElement> images;
    // Copied out first because the node list is live and removing elements while walking it would
    // skip some.
    const QDomNodeList found = document.elementsByTagName(QStringLiteral("image"));
    for (int i = 0; i < found.count(); ++i)
        images.push_back(found.at(i).toElement());
    PictureBudget budget;
    int removed = 0;
    const QString hrefName = QStringLiteral("xlink:href");
    for (QDomElement &image : images) {
        const PictureSource source = readPictureReference(image.attribute(hrefName), designFolder);
        QString problem = pictureProblem(source);
        // A reference of kind None, or one that yields no bytes, passes unchecked and keeps its
        // element.
        if (problem.isEmpty() && !source.bytes.isEmpty()) {
            QByteArray bytes = source.bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            const QSize size = QImageReader(&buffer).size();
            const qint64 pixels = picturePixels(size, getFloatTrait(image, QStringLiteral("width")),
                                                getFloatTrait(image, QStringLiteral("height")));
            if (pixels < 0)
                problem = QStringLiteral("image (larger than %1 pixels, not shown)").arg(MaxImagePixels);
            else if (!budget.claim(pixels))
                problem = QStringLiteral("image (pictures together larger than %1 pixels, not shown)")
                              .arg(MaxDesignPicturePixels);
        }
        if (!problem.isEmpty()) {
            if (report)
                report->count(problem);
            image.parentNode().removeChild(image);
            ++removed;
        } else if (source.kind == PictureSource::Kind::LinkedFile
                   || (source.kind == PictureSource::Kind::Embedded
                       && !image.attribute(hrefName).trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive))) {
            // What the renderer reads: a data address.
            image.setAttribute(hrefName, QStringLiteral("data:;base64,") + QString::fromLatin1(source.bytes.toBase64()));
        }
    }
    return removed;
}
