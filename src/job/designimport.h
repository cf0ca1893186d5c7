#pragma once

// Drawings, plots and pictures brought into a design: what is added and what
// the user is told, worked out without the canvas, so that the canvas and the
// command line add the same elements.

#include "import/filekinds.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>

class QDomElement;
class QFile;
struct ImportResult;

// One element to add, its attributes in the order they are written.
struct ImportedElementSpec
{
    QString tag;
    QStringList names;
    QStringList values;
};

struct ImportPlan
{
    // Something to add; otherwise `message` tells why not.
    bool ok = false;
    // For the user: why nothing is added, or what was left out or scaled.
    QString message;
    // "path" for one outline, "g" holding `children` for several, "image".
    ImportedElementSpec top;
    QList<ImportedElementSpec> children;
    // The root needs the xlink namespace (pictures refer to their data with it).
    bool needsXlink = false;
};

// DXF drawings, HP-GL plots and pictures, read as `kind`; other kinds give a
// plan that is not ok. area: the work area in design units, whose middle a
// drawing is centred on and which a picture is scaled to fit; toLayer: from
// the work area's coordinates to those of the group the elements go into.
ImportPlan planFileImport(const QString &path, FileKind kind, QSizeF area, const QTransform &toLayer);
// The outlines of a drawing or plot read already (fileName for the messages).
ImportPlan planOutlineImport(const ImportResult &result, const QString &fileName, QSizeF area,
                             const QTransform &toLayer);
// A picture of `size` design units at the work area's origin.
ImportedElementSpec pictureElement(const QByteArray &mimeType, const QByteArray &data, QSizeF size,
                                   const QTransform &toLayer);

// Appends the plan's elements under `layer`; the new top element.
QDomElement appendImport(QDomElement &layer, const ImportPlan &plan);

// The message when the design has no group to add to.
QString noDrawingLayerMessage(const QString &fileName);
// Reads a whole file to import, refusing one too large for any engraver's
// drawing; `why` says what failed.
bool readImportFile(QFile &file, QByteArray &bytes, QString &why);
// An import text in its catalogue context.
QString importText(const char *source);
