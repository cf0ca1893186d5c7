/*
 * Maps a path's suffix, in lower case, to a FileKind through one constant table, and turns the
 * same table back into suffix lists and file dialog patterns, so a suffix added there is both
 * recognised and offered.
 */
#include "import/filekinds.h"

#include <QFileInfo>

namespace {

// One table row: a kind and up to eight suffixes; shorter rows leave the remaining slots null, and
// a ninth suffix would not compile.
struct KindSuffixes
{
    FileKind kind;
    const char *suffixes[8];
};

// ".tga" is a picture: the picture dialog offers it.
const KindSuffixes table[] = {
    {FileKind::Design, {"svg", "svgz"}},
    {FileKind::Dxf, {"dxf"}},
    {FileKind::Plt, {"plt", "hpgl", "hpg", "hgl", "hp"}},
    {FileKind::Picture, {"bmp", "jpg", "jpeg", "png", "gif", "tif", "tiff", "tga"}},
};

} // namespace

FileKind fileKindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        return FileKind::Unknown;
    for (const KindSuffixes &entry : table) {
        for (const char *s : entry.suffixes) {
            // The null check skips the padding of rows with fewer than eight suffixes.
            if (s && suffix == QLatin1String(s))
                return entry.kind;
        }
    }
    return FileKind::Unknown;
}

QStringList fileKindSuffixes(FileKind kind)
{
    QStringList list;
    for (const KindSuffixes &entry : table) {
        if (entry.kind != kind)
            continue;
        for (const char *s : entry.suffixes) {
            if (s)
                list << QLatin1String(s);
        }
    }
    return list;
}

QString fileKindPatterns(FileKind kind)
{
    QStringList patterns;
    const QStringList suffixes = fileKindSuffixes(kind);
    for (const QString &s : suffixes)
        patterns << QStringLiteral("*.") + s << QStringLiteral("*.") + s.toUpper();
    return patterns.join(QLatin1Char(' '));
}
