#pragma once

#include <QString>
#include <QStringList>

// What the program does with a file, decided by its suffix alone (letter
// case does not matter).
enum class FileKind {
    Unknown,
    Design,  // SVG: opened as the design, or inserted into it
    Dxf,     // DXF drawing, added to the design
    Plt,     // HP-GL plot, added to the design
    Picture, // bitmap picture, added to the design
};

FileKind fileKindOf(const QString &path);

// The suffixes (without the dot, lower case) of a kind, e.g. for dialog filters.
QStringList fileKindSuffixes(FileKind kind);

// "*.dxf *.DXF ..." patterns of a kind for a file dialog filter.
QString fileKindPatterns(FileKind kind);
