// The command line makes its jobs without the canvas; the window builds an
// item for every element and serialises its document. For the same file and
// settings both must hold the same design and make the same job, byte for byte.

#include "canvas/domtreeview.h"
#include "canvas/scene.h"
#include "canvas/svgview.h"
#include "common/testenvironment.h"
#include "document/svgdocument.h"
#include "import/filekinds.h"
#include "job/designjob.h"
#include "job/jobsettings.h"

#include <QDir>
#include <QFileInfo>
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

// The first line where two jobs differ, empty when they are the same; line by
// line, as a drawing in metres can make a job larger than one string holds.
QString firstDifference(const QList<GCodeBuffer> &a, const QList<GCodeBuffer> &b)
{
    for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
        const QString left = gcodeBuffer2Str(a.at(i));
        const QString right = gcodeBuffer2Str(b.at(i));
        if (left != right)
            return QStringLiteral("line %1: %2 / %3").arg(i + 1).arg(left.trimmed(), right.trimmed());
    }
    if (a.size() != b.size())
        return QStringLiteral("%1 lines / %2 lines").arg(a.size()).arg(b.size());
    return QString();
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
    DomTreeView walk(QSize(256, 256));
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

        SVGView view;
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
        // As makeDesignJob runs it: linked pictures are found beside the file.
        JobSettings beside = settings;
        beside.designFolder = QFileInfo(path).absolutePath();
        const JobResult job = assembleJob(preparedText, beside, loadReport);
        QCOMPARE(job.failure, windowFailure);
        QCOMPARE(firstDifference(job.records, view.mGcode), QString());
        QCOMPARE(job.report.lines(), view.jobReport.lines());
    }

private:
    QTemporaryDir temporary;
};

SCRIBO_TEST_MAIN(TestDesignJob)
#include "test_designjob.moc"
