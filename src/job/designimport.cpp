/*
 * Turns a file chosen for import into an ImportPlan, a list of SVG element specs plus a message
 * for the user, without touching any document; appendImport later writes a plan under a layer.
 * planFileImport picks the route by FileKind: pictures go through planPictureImport, while DXF and
 * HP-GL bytes are read by readImportFile, parsed, and passed to planOutlineImport.
 * planOutlineImport maps outlines in millimetres with y up into design units, centred in the work
 * area. Every failure gives a plan whose ok stays false and whose message says why, so
 * appendImport adds nothing for it.
 */
#include "job/designimport.h"

#include "document/designrules.h"
#include "document/svgvalues.h"
#include "import/dxfimport.h"
#include "import/importresult.h"
#include "import/pictureimport.h"
#include "import/pltimport.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

namespace {

// Larger files are refused before they are read: no drawing of that size
// fits an engraver, and reading it would take the memory of the machine.
constexpr qint64 MaxImportBytes = 256LL * 1024 * 1024;

// Every imported outline gets no fill and a thin black stroke, so the job takes it as a line to
// cut rather than an area to engrave.
const char OutlineStyle[] = "fill:none;stroke:#000000;stroke-width:0.264583px";

// Fixed notation with six decimals never uses an exponent, so 0.5 is written as "0.500000".
QString number(double v)
{
    return QString::number(v, 'f', 6);
}

// A plan that adds nothing: ok keeps its default of false and only the message is set.
ImportPlan refused(const QString &message)
{
    ImportPlan plan;
    plan.message = message;
    return plan;
}

// Reads the file, decodes it with preparePicture and sizes it with pictureSizeInArea for the area.
// A decoding failure is logged and also shown to the user.
ImportPlan planPictureImport(const QString &path, QSizeF area, const QTransform &toLayer)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    QByteArray bytes;
    QString why;
    if (!readImportFile(file, bytes, why))
        return refused(importText(QT_TRANSLATE_NOOP("SceneImport", "无法读取文件 %1：%2")).arg(name, why));
    // The suffix is passed in lower case Latin-1, so "photo.JPG" gives "jpg".
    const PreparedPicture picture = preparePicture(bytes, QFileInfo(path).suffix().toLower().toLatin1());
    if (!picture.ok()) {
        qWarning().noquote() << path << picture.error;
        return refused(importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入图片 %1：%2")).arg(name, picture.error));
    }
    const QSizeF size = pictureSizeInArea(picture.pixels, area.width(), area.height());
    ImportPlan plan;
    plan.ok = true;
    // The image refers to its data through xlink:href (see pictureElement), so the root must
    // declare that namespace.
    plan.needsXlink = true;
    plan.top = pictureElement(picture.mimeType, picture.data, size, toLayer);
    // A size other than the pixel dimensions means the picture was fitted to the area, which the
    // user is told about; otherwise the message stays empty.
    if (size != QSizeF(picture.pixels))
        plan.message = importText(QT_TRANSLATE_NOOP("SceneImport", "图片 %1 大于工作区，已缩小到工作区大小")).arg(name);
    return plan;
}

// Which unit a drawing was read in, when that is not plain millimetres.
QString unitNote(const ImportResult &result, const QString &fileName)
{
    // A missing unit is noted before the scale is looked at. A scale of exactly 1 gives no note,
    // and any other scale names the unit and the factor with up to 12 significant digits.
    if (!result.unitGiven)
        return importText(QT_TRANSLATE_NOOP("SceneImport", "%1：图纸未注明单位，按毫米读取")).arg(fileName);
    if (result.unitScale == 1)
        return QString();
    // The unit's name goes through the catalogue too, so it can be translated.
    return importText(QT_TRANSLATE_NOOP("SceneImport", "%1：图纸单位 %2 → 毫米 ×%3"))
        .arg(fileName, importText(result.unitName.toUtf8().constData()), QString::number(result.unitScale, 'g', 12));
}

// A file that expanded past what an import may hold, naming the cap.
QString capNote(const ImportResult &result, const QString &fileName)
{
    // Names the cap and what it counts, both taken from the result.
    return importText(QT_TRANSLATE_NOOP("SceneImport", "%1：超过 %2 个%3的上限，只导入了上限以内的部分"))
        .arg(fileName, QString::number(result.cap), result.capCounts);
}

} // namespace

QString importText(const char *source)
{
    return QCoreApplication::translate("SceneImport", source);
}

QString noDrawingLayerMessage(const QString &fileName)
{
    return importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：设计中没有绘图层")).arg(fileName);
}

// A file that is already open is used as it is. The size is checked before anything is read, so an
// oversized file is never loaded. An error during readAll is caught afterwards.
bool readImportFile(QFile &file, QByteArray &bytes, QString &why)
{
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return false;
    }
    // The limit is inclusive: a file of exactly 256 MiB is accepted.
    if (file.size() > MaxImportBytes) {
        why = QStringLiteral("the file is larger than %1 MB").arg(MaxImportBytes / (1024 * 1024));
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return false;
    }
    return true;
}

ImportPlan planOutlineImport(const ImportResult &result, const QString &fileName, QSizeF area,
                             const QTransform &toLayer)
{
    // Diagnostics are logged whether or not the drawing could be read.
    for (const QString &line : result.diagnostics)
        qInfo().noquote() << fileName << line;
    if (!result.ok()) {
        qWarning().noquote() << fileName << result.error;
        return refused(importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：%2")).arg(fileName, result.error));
    }
    const QString skipped = result.skippedSummary();
    if (!skipped.isEmpty())
        qWarning().noquote() << fileName << "left out:" << skipped;
    // Nothing drawable: the plan is refused but marked nothingToBurn, which lets the job path tell
    // an empty drawing from an unreadable one. The cap note follows on a new line.
    if (result.isEmpty()) {
        ImportPlan plan = refused(skipped.isEmpty()
                                      ? importText(QT_TRANSLATE_NOOP("SceneImport", "%1 中没有可导入的图形")).arg(fileName)
                                      : importText(QT_TRANSLATE_NOOP("SceneImport", "%1 中没有可导入的图形（未导入：%2）"))
                                            .arg(fileName, skipped));
        if (result.capped)
            plan.message += QLatin1Char('\n') + capNote(result, fileName);
        plan.nothingToBurn = true;
        return plan;
    }

    // Millimetres with y up become design units with y down, the whole
    // drawing centred in the work area.
    const QTransform toDesign = QTransform::fromScale(DesignUnitsPerMillimetre, -DesignUnitsPerMillimetre);
    // The bounding box is taken after the scale and y flip, so box is in design units with y down.
    const QRectF box = toDesign.mapRect(result.boundingBox());
    // Moves the box's centre onto the area's centre. For example, an area 400 wide and a box with
    // left 10 and width 100 give shift x = (400 − 100) / 2 − 10 = 140, so the box spans 150 to 250
    // around the centre 200.
    const QPointF shift((area.width() - box.width()) / 2 - box.left(),
                        (area.height() - box.height()) / 2 - box.top());
    // QTransform products apply left to right: first millimetres to design units, then the
    // centring shift, then into the layer's coordinates.
    const QTransform place = toDesign * QTransform::fromTranslate(shift.x(), shift.y()) * toLayer;

    QList<const ImportedElement *> drawn;
    // Elements with empty paths add no element.
    for (const ImportedElement &element : result.elements) {
        if (!element.path.isEmpty())
            drawn.append(&element);
    }
    const QStringList names{QStringLiteral("d"), QStringLiteral("style")};
    ImportPlan plan;
    plan.ok = true;
    // A single outline becomes a bare path; any other count goes into one group.
    if (drawn.size() == 1) {
        plan.top = {QStringLiteral("path"), names,
                    {pathToD(place.map(drawn.first()->path)), QLatin1String(OutlineStyle)}};
    } else {
        // Several layers or pens: one group, so that the file is one step to undo.
        plan.top = {QStringLiteral("g"), {}, {}};
        for (const ImportedElement *element : qAsConst(drawn))
            plan.children.append(
                {QStringLiteral("path"), names, {pathToD(place.map(element->path)), QLatin1String(OutlineStyle)}});
    }
    QStringList notes;
    const QString units = unitNote(result, fileName);
    if (!units.isEmpty())
        notes << units;
    if (result.capped)
        notes << capNote(result, fileName);
    if (!skipped.isEmpty())
        notes << importText(QT_TRANSLATE_NOOP("SceneImport", "%1 中有未导入的内容：%2")).arg(fileName, skipped);
    // Notes are separate lines; the message is empty when there is nothing to note.
    plan.message = notes.join(QLatin1Char('\n'));
    return plan;
}

ImportedElementSpec pictureElement(const QByteArray &mimeType, const QByteArray &data, QSizeF size,
                                   const QTransform &toLayer)
{
    // Only the origin goes through toLayer. Width and height are written as given, so a scaling or
    // rotating toLayer does not change the picture's size.
    const QPointF origin = toLayer.map(QPointF(0, 0));
    return {QStringLiteral("image"),
            {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"), QStringLiteral("height"),
             QStringLiteral("lumacraft:image"), QStringLiteral("xlink:href")},
            {number(origin.x()), number(origin.y()), number(size.width()), number(size.height()), QStringLiteral("bw"),
             QStringLiteral("data:") + QString::fromLatin1(mimeType) + QStringLiteral(";base64,")
                 + QString::fromLatin1(data.toBase64())}};
}

// Pictures are handed on before any file is opened here, because planPictureImport reads the file
// itself. Kinds other than DXF and plot are refused without reading.
ImportPlan planFileImport(const QString &path, FileKind kind, QSizeF area, const QTransform &toLayer)
{
    const QString name = QFileInfo(path).fileName();
    if (kind == FileKind::Picture)
        return planPictureImport(path, area, toLayer);
    if (kind != FileKind::Dxf && kind != FileKind::Plt)
        return refused(importText(QT_TRANSLATE_NOOP("SceneImport", "无法导入 %1：不支持这种文件")).arg(name));
    QFile file(path);
    QByteArray bytes;
    QString why;
    if (!readImportFile(file, bytes, why)) {
        qWarning().noquote() << path << "could not be read:" << why;
        return refused(importText(QT_TRANSLATE_NOOP("SceneImport", "无法读取文件 %1：%2")).arg(name, why));
    }
    if (kind == FileKind::Plt)
        return planOutlineImport(readPlt(bytes), name, area, toLayer);
    const ImportResult result = readDxf(bytes);
    if (result.ok())
        qInfo().noquote() << "DXF" << path << "read in" << result.unit;
    return planOutlineImport(result, name, area, toLayer);
}

// With a null layer or a plan that is not ok, nothing is changed and a null element is returned.
// Otherwise the new top element is returned with its children appended inside it.
QDomElement appendImport(QDomElement &layer, const ImportPlan &plan)
{
    if (layer.isNull() || !plan.ok)
        return QDomElement();
    QDomDocument document = layer.ownerDocument();
    if (plan.needsXlink) {
        QDomElement root = document.documentElement();
        // The namespace is declared on the document's root once; an existing declaration is left
        // as it is.
        if (!root.hasAttribute(QStringLiteral("xmlns:xlink")))
            root.setAttribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
    }
    auto make = [&document](const ImportedElementSpec &wanted) {
        QDomElement element = document.createElement(wanted.tag);
        // Names and values are paired by index, as far as the shorter list goes.
        for (int i = 0; i < qMin(wanted.names.size(), wanted.values.size()); ++i)
            element.setAttribute(wanted.names.at(i), wanted.values.at(i));
        return element;
    };
    QDomElement top = make(plan.top);
    layer.appendChild(top);
    for (const ImportedElementSpec &child : plan.children)
        top.appendChild(make(child));
    return top;
}
