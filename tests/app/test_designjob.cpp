// The command line makes its jobs without the canvas; the window builds an
// item for every element and serialises its document. For the same file and
// settings both must hold the same design and make the same job, byte for byte.

#include "canvas/domtreeview.h"
#include "canvas/scene.h"
#include "common/testenvironment.h"
#include "document/svgdocument.h"
#include "document/svgview.h"
#include "import/filekinds.h"
#include "job/designjob.h"
#include "job/jobsettings.h"

#include <QDir>
#include <QDomDocument>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr double AreaMm = 150;

// The document with every element's attributes in name order: attribute
// order is not kept by the DOM and means nothing.
QString canonical(const QString &svgText)
{
    QDomDocument document;
    if (!document.setContent(svgText))
        return QStringLiteral("unreadable");
    QString out;
    std::vector<std::pair<QDomNode, int>> pending{{document.documentElement(), 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        out += QString(depth, QLatin1Char(' '));
        if (node.isElement()) {
            const QDomElement element = node.toElement();
            QStringList attributes;
            const QDomNamedNodeMap map = element.attributes();
            for (int i = 0; i < map.count(); ++i)
                attributes.append(map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue());
            std::sort(attributes.begin(), attributes.end());
            out += element.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' ')) + QLatin1Char('\n');
            for (QDomNode child = node.lastChild(); !child.isNull(); child = child.previousSibling())
                pending.push_back({child, depth + 1});
        } else {
            out += node.nodeValue() + QLatin1Char('\n');
        }
    }
    return out;
}

QString jobText(const QList<GCodeBuffer> &records)
{
    QString text;
    for (const GCodeBuffer &record : records)
        text += gcodeBuffer2Str(record);
    return text;
}

// The design as the window holds it after opening the file (or adding it to
// a new design), with the factory settings; false when the window refuses it.
bool windowDesign(const QString &path, SVGView &view)
{
    const JobSettings settings = readJobSettings(nullptr);
    view.getScene()->defaultParameters = settings.defaults;
    view.paintPower = settings.paintPower;
    view.paintSpeed = settings.paintSpeed;
    view.setSvgSceneBound(AreaMm * 12.5, AreaMm * 12.5);
    const FileKind kind = fileKindOf(path);
    const bool imported = kind == FileKind::Dxf || kind == FileKind::Plt || kind == FileKind::Picture;
    if (imported)
        view.newFile();
    else if (!view.load(path))
        return false;
    DomTreeView walk(nullptr, QSize(256, 256));
    walk.setView(&view);
    walk.expandAll();
    view.getScene()->itemsBoundingRect();
    return !imported || view.getScene()->importFile(path).added;
}

void addFolder(const QString &folder, const QStringList &patterns)
{
    const QStringList files = QDir(ScriboTest::dataPath(folder)).entryList(patterns, QDir::Files, QDir::Name);
    for (const QString &file : files)
        QTest::newRow(qPrintable(folder + file)) << ScriboTest::dataPath(folder + file);
}

} // namespace

class TestDesignJob : public QObject
{
    Q_OBJECT

private slots:
    void sameDesignAndJobAsTheWindow_data()
    {
        QTest::addColumn<QString>("path");
        addFolder(QString(), {QStringLiteral("*.svg"), QStringLiteral("*.dxf"), QStringLiteral("*.DXF"),
                              QStringLiteral("*.plt"), QStringLiteral("*.png"), QStringLiteral("*.bmp")});
        addFolder(QStringLiteral("jobs/"), {QStringLiteral("*.svg")});
        addFolder(QStringLiteral("import/"), {QStringLiteral("*.dxf")});
        // Hostile designs found by fuzzing, read as designs.
        for (const QString &folder : {QStringLiteral("regressions/svgload/"), QStringLiteral("regressions/jobassembly/")}) {
            const QStringList files = QDir(ScriboTest::dataPath(folder)).entryList(QDir::Files, QDir::Name);
            for (const QString &file : files) {
                if (file.endsWith(QLatin1String(".md")))
                    continue;
                QFile::copy(ScriboTest::dataPath(folder + file), temporary.filePath(file + QStringLiteral(".svg")));
                QTest::newRow(qPrintable(folder + file)) << temporary.filePath(file + QStringLiteral(".svg"));
            }
        }
    }

    void sameDesignAndJobAsTheWindow()
    {
        QFETCH(QString, path);
        const JobSettings settings = readJobSettings(nullptr);

        SVGView view(nullptr);
        const bool windowTakesIt = windowDesign(path, view);

        QDomDocument design;
        DesignReport loadReport;
        QString error;
        const bool prepared =
            prepareJobDesign(path, AreaMm, AreaMm, settings.defaults, &design, &loadReport, nullptr, &error);
        QCOMPARE(prepared, windowTakesIt);
        if (!prepared)
            return;

        const QString windowText = view.model()->domDocument().toString(2);
        const QString preparedText = design.toString(2);
        QCOMPARE(canonical(preparedText), canonical(windowText));

        const QString windowFailure = view.svg2Gcode(windowText);
        const JobResult job = assembleJob(preparedText, settings, loadReport);
        QCOMPARE(job.failure, windowFailure);
        QCOMPARE(jobText(job.records), jobText(view.mGcode));
        QCOMPARE(job.report.lines(), view.jobReport.lines());
    }

private:
    QTemporaryDir temporary;
};

SCRIBO_TEST_MAIN(TestDesignJob)
#include "test_designjob.moc"
