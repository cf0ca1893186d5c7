/*
 * Builds a job from a file path without any window. prepareJobDesign checks the path, then either
 * reads an SVG design or makes a new design and adds a DXF, plot or picture to it through
 * planFileImport and appendImport. It then sets the work area and writes the default parameters a
 * design lacks. makeDesignJob runs that, turns the design into text and hands it to assembleJob.
 * Each stage's failure maps to an Outcome: NoJob when an import had nothing to burn or the
 * assembler made no job, Unreadable for every other preparation failure.
 */
#include "job/designjob.h"

#include "document/designfile.h"
#include "document/designrules.h"
#include "document/designfile.h"
#include "document/svgdomparse.h"
#include "import/filekinds.h"
#include "job/designimport.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {


// The group a new design's drawings go into: the first top-level group that
// is shown, as the canvas picks it.
QDomElement drawingLayer(const QDomDocument &design)
{
    // Only direct "g" children of the root are looked at; hidden ones are passed over. The result
    // is null when none is shown, which the caller reports as a design without a drawing layer.
    for (QDomElement child = design.documentElement().firstChildElement(QStringLiteral("g")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("g"))) {
        if (!hidesItself(child))
            return child;
    }
    return QDomElement();
}

} // namespace

bool prepareJobDesign(const QString &path, double areaWidthMm, double areaHeightMm,
                      const DefaultParameters &defaults, QDomDocument *design, DesignReport *loadReport,
                      QStringList *notices, QString *error, bool *nothingToBurn)
{
    // Cleared first, so every failure leaves it false unless the import plan reports nothing to
    // burn.
    if (nothingToBurn)
        *nothingToBurn = false;
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("%1: no such file").arg(path);
        return false;
    }
    if (info.isDir()) {
        *error = QStringLiteral("%1: is a folder, not a design file").arg(path);
        return false;
    }
    {
        // The file is opened only to report a read error early; it is closed at the end of this
        // block.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: cannot be read: %2").arg(path, probe.errorString());
            return false;
        }
    }
    const double width = areaWidthMm * DesignUnitsPerMillimetre;
    const double height = areaHeightMm * DesignUnitsPerMillimetre;
    const FileKind kind = fileKindOf(path);
    // A drawing, plot or picture comes into a new design of the work area, as in the window.
    const bool imported = kind == FileKind::Dxf || kind == FileKind::Plt || kind == FileKind::Picture;
    QDomDocument document;
    DesignReport found;
    if (imported) {
        QString parseError;
        if (!parseSvgDocument(newDocumentContent(), &document, &parseError)) {
            *error = QStringLiteral("%1: the new design cannot be made: %2").arg(path, parseError);
            return false;
        }
    } else {
        QString why;
        if (!readDesignFile(path, &document, &found, &why)) {
            qWarning().noquote() << "load file err!" << path << why;
            *error = QStringLiteral("%1: not a readable SVG design (%2)").arg(path, why);
            return false;
        }
    }
    setDesignArea(document, width, height);
    if (imported) {
        // The identity transform takes the layer's coordinates to be those of the work area.
        const ImportPlan plan = planFileImport(path, kind, QSizeF(width, height), QTransform());
        QDomElement layer = drawingLayer(document);
        // A failed plan is reported before the layer is checked, so its message and nothingToBurn
        // reach the caller even when there is no layer.
        if (!plan.ok) {
            *error = plan.message;
            if (nothingToBurn)
                *nothingToBurn = plan.nothingToBurn;
            return false;
        }
        if (layer.isNull() || appendImport(layer, plan).isNull()) {
            *error = noDrawingLayerMessage(info.fileName());
            return false;
        }
        if (!plan.message.isEmpty() && notices)
            notices->append(plan.message);
    }
    // Runs for read designs and for new designs alike, after any import has been added.
    writeMissingDefaults(document.documentElement(), defaults);
    *design = document;
    // For an import, found stays empty, because only readDesignFile fills it.
    if (loadReport)
        *loadReport = found;
    return true;
}

DesignJob makeDesignJob(const QString &path, double areaWidthMm, double areaHeightMm, const JobSettings &settings,
                        const JobProgress &progress)
{
    DesignJob made;
    QDomDocument design;
    DesignReport loadReport;
    bool nothingToBurn = false;
    if (!prepareJobDesign(path, areaWidthMm, areaHeightMm, settings.defaults, &design, &loadReport, &made.notices,
                          &made.error, &nothingToBurn)) {
        // An import with nothing to burn counts as no job rather than as an unreadable file.
        made.outcome = nothingToBurn ? DesignJob::Outcome::NoJob : DesignJob::Outcome::Unreadable;
        return made;
    }
    JobSettings withFolder = settings;
    // The design's own folder is where the job looks for linked pictures.
    withFolder.designFolder = QFileInfo(path).absolutePath();
    // The job reads the design from its text: the loaded tree is let go
    // first, as a large design's tree takes hundreds of megabytes.
    const QString designText = design.toString(2);
    design = QDomDocument();
    made.job = assembleJob(designText, withFolder, loadReport, progress);
    if (!made.job.ok()) {
        made.outcome = DesignJob::Outcome::NoJob;
        made.error = QStringLiteral("%1: no job: %2").arg(path, made.job.failure);
        return made;
    }
    made.outcome = DesignJob::Outcome::Made;
    return made;
}
