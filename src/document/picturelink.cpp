#include "picturelink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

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
        source.bytes = QByteArray::fromBase64(reference.mid(qMax(0, comma)).toLatin1());
        return source;
    }
    QString path;
    const QUrl url(reference);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file")) {
        path = url.toLocalFile();
    } else if (scheme.isEmpty() || isWindowsDrivePath(reference)) {
        path = QUrl::fromPercentEncoding(reference.toUtf8());
    } else {
        source.kind = PictureSource::Kind::NotLocal;
        source.location = reference.left(200);
        return source;
    }
    if (QFileInfo(path).isRelative()) {
        if (designFolder.isEmpty()) {
            source.kind = PictureSource::Kind::Missing;
            source.location = path;
            return source;
        }
        path = QDir(designFolder).filePath(path);
    }
    path = QDir::cleanPath(path);
    source.location = path;
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        source.kind = PictureSource::Kind::Missing;
        return source;
    }
    if (file.size() > MaxLinkedPictureBytes) {
        source.kind = PictureSource::Kind::TooLarge;
        return source;
    }
    source.kind = PictureSource::Kind::LinkedFile;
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
    if (pixels < 0 || pixels > MaxDesignPicturePixels - m_used)
        return false;
    m_used += pixels;
    return true;
}

void PictureBudget::release(qint64 pixels)
{
    m_used = qMax<qint64>(0, m_used - pixels);
}
