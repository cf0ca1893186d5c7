/*
 * Checks how text written by other editors is laid out as glyph outlines, along with the font,
 * ownership and reporting helpers around that layout. parse wraps every case in a group that sets
 * a 50-unit font size, so expected coordinates are em fractions times 50, compared with the
 * bounding box of layoutSvgText's outline. Widths come from advance, which measures with
 * QFontMetricsF, so the expectations follow the installed font's metrics. Other tests feed fixed
 * family lists to resolveFontFamily and matchInstalledFamily, check which attributes mark a text
 * as the program's own, count features not drawn as written, and convert a text into path elements
 * for a job.
 */
#include "common/testenvironment.h"
#include "document/designreport.h"
#include "document/designrules.h"
#include "document/svgtext.h"
#include "document/textoutline.h"

#include <QDomDocument>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

namespace {

// DejaVu Sans: capital H is 0.729 em tall and starts 0.098 em right of the pen.
constexpr double CapHeight = 0.729;

// Declares the xlink namespace so that textPath references parse, and gives the wrapping group the
// family and the 50px size that every expectation assumes.
QDomDocument parse(const QString &body)
{
    QDomDocument document;
    document.setContent(QStringLiteral("<svg xmlns:xlink='http://www.w3.org/1999/xlink'><g id='layer' "
                                       "style='font-family:DejaVu Sans;font-size:50px'>%1</g></svg>")
                            .arg(body));
    return document;
}

QDomElement firstText(const QDomDocument &document)
{
    return document.elementsByTagName(QStringLiteral("text")).at(0).toElement();
}

QRectF laidOut(const QString &body)
{
    const QDomDocument document = parse(body);
    // Only the bounding rectangle of the laid-out outline is compared, in the text's own
    // coordinates.
    return layoutSvgText(firstText(document)).outline().boundingRect();
}

double advance(const QString &text, double size)
{
    // Measures at 1000 pixels and scales linearly to the requested size. For example, a width of
    // 700 at 1000 pixels would become 35 at size 50.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(1000);
    return QFontMetricsF(font).horizontalAdvance(text) * size / 1000;
}

} // namespace

class TestSvgText : public QObject
{
    Q_OBJECT

private slots:
    // Where the glyphs of another editor's text land, in user units.
    void placement_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QRectF>("expected"); // a side that is NaN is not checked
        const double nan = qQNaN();
        // cap is 0.729 × 50 = 36.45 units, so a capital H standing on a baseline at y = 100 spans
        // y = 63.55 to 100.
        const double cap = CapHeight * 50;
        QTest::newRow("size in user units, y on the baseline")
            << "<text x='10' y='100'>H</text>" << QRectF(QPointF(nan, 100 - cap), QPointF(nan, 100));
        // The expectation treats 30pt as 40 units (30 × 4/3), so the H is CapHeight × 40 = 29.16
        // tall and its top is at 70.84.
        QTest::newRow("size in pt") << "<text x='10' y='100' style='font-size:30pt'>H</text>"
                                    << QRectF(QPointF(nan, 100 - CapHeight * 40), QPointF(nan, 100));
        // 0.5em resolves against the group's 50px to 25, which halves the cap height to 18.225 and
        // puts the top at 81.775.
        QTest::newRow("size in em of the group's") << "<text x='10' y='100' style='font-size:0.5em'>H</text>"
                                                   << QRectF(QPointF(nan, 100 - cap / 2), QPointF(nan, 100));
        // The box runs from the first line's cap top, 50 - 36.45 = 13.55, down to the second
        // baseline at 120.
        QTest::newRow("tspan lines are set one below the other")
            << "<text><tspan x='10' y='50'>H</tspan><tspan x='10' y='120'>H</tspan></text>"
            << QRectF(QPointF(nan, 50 - cap), QPointF(nan, 120));
        // The second H continues at the first one's advance. The right edge of the ink lies the
        // H's side bearing, 0.098 × 50 = 4.9 units, short of the pen after two advances.
        QTest::newRow("tspan without position follows the text")
            << "<text x='0' y='100'>H<tspan>H</tspan></text>"
            << QRectF(QPointF(nan, nan), QPointF(advance("H", 50) + advance("H", 50) - 0.098 * 50, nan));
        // Spacing after the last character moves no ink, so the two letters gain only the 10 units
        // added after the first.
        QTest::newRow("letter spacing after every character")
            << "<text x='0' y='100' style='letter-spacing:10px'>HH</text>"
            << QRectF(QPointF(nan, nan), QPointF(advance("HH", 50) + 10 - 0.098 * 50, nan));
        // 0.2em of 50 is 10 units, the same shift as the pixel row above.
        QTest::newRow("letter spacing in em")
            << "<text x='0' y='100' style='letter-spacing:0.2em'>HH</text>"
            << QRectF(QPointF(nan, nan), QPointF(advance("HH", 50) + 10 - 0.098 * 50, nan));
        QTest::newRow("word spacing after a space")
            << "<text x='0' y='100' style='word-spacing:20px'>H H</text>"
            << QRectF(QPointF(nan, nan), QPointF(advance("H H", 50) + 20 - 0.098 * 50, nan));
        // dy moves the second H's baseline from 100 to 120, so the bottom follows it while the top
        // stays at the first H's cap.
        QTest::newRow("dy moves the rest of the line")
            << "<text x='0' y='100'>H<tspan dy='20'>H</tspan></text>" << QRectF(QPointF(nan, 100 - cap), QPointF(nan, 120));
        // The run of width advance("HH") is centred on x = 200, so its ink starts half that width
        // left of 200, plus the 4.9-unit bearing. The end rows shift it by the full width instead.
        QTest::newRow("anchor middle") << "<text x='200' y='100' style='text-anchor:middle'>HH</text>"
                                       << QRectF(QPointF(200 - advance("HH", 50) / 2 + 0.098 * 50, nan),
                                                 QPointF(nan, nan));
        QTest::newRow("anchor end") << "<text x='200' y='100' style='text-anchor:end'>HH</text>"
                                    << QRectF(QPointF(200 - advance("HH", 50) + 0.098 * 50, nan), QPointF(nan, nan));
        QTest::newRow("anchor from the group") << "<g style='text-anchor:end'><text x='200' y='100'>HH</text></g>"
                                               << QRectF(QPointF(200 - advance("HH", 50) + 0.098 * 50, nan),
                                                         QPointF(nan, nan));
        // The newlines and indentation collapse to one space between the letters and disappear at
        // both ends, so the run starts at x = 0 and is as wide as "H H".
        QTest::newRow("line breaks in the source are no spaces")
            << "<text x='0' y='100'>\n   H\n   H\n</text>"
            << QRectF(QPointF(nan, nan), QPointF(advance("H H", 50) - 0.098 * 50, nan));
        // With no x or y, the glyphs start at the path's start, so the first H's ink begins 4.9
        // units in and stands on the path's line at y = 100.
        QTest::newRow("text along a straight path")
            << "<path id='p' d='M0 100 L400 100'/><text><textPath xlink:href='#p'>HH</textPath></text>"
            << QRectF(QPointF(0.098 * 50, 100 - cap), QPointF(nan, 100));
        // The path is read in the text's own user space with its own
        // transform only, wherever it stands (the outline is in the text's
        // own coordinates).
        QTest::newRow("text along a path in a placed group")
            << "<g transform='translate(50,0)'><path id='p' d='M0 100 L400 100'/></g>"
               "<text transform='translate(0,20)'><textPath xlink:href='#p'>HH</textPath></text>"
            << QRectF(QPointF(0.098 * 50, 100 - cap), QPointF(nan, 100));
        // The path's own translate moves its start to x = 50, so the ink begins at 54.9.
        QTest::newRow("text along a path with its own transform")
            << "<defs><path id='p' d='M0 100 L400 100' transform='translate(50,0)'/></defs>"
               "<text transform='translate(0,20)'><textPath xlink:href='#p'>HH</textPath></text>"
            << QRectF(QPointF(50 + 0.098 * 50, 100 - cap), QPointF(nan, 100));
        // Along a downward path the glyphs are turned a quarter turn clockwise. The bearing now
        // runs down y, giving a top of 4.9, and the cap height reaches right from x = 100 to
        // 136.45.
        QTest::newRow("text along a downward path is turned")
            << "<path id='p' d='M100 0 L100 400'/><text><textPath xlink:href='#p'>HH</textPath></text>"
            << QRectF(QPointF(100, 0.098 * 50), QPointF(100 + cap, nan));
    }

    void placement()
    {
        QFETCH(QString, body);
        QFETCH(QRectF, expected);
        const QRectF box = laidOut(body);
        // An empty box would mean that nothing was laid out, so every row first requires some ink.
        QVERIFY(!box.isEmpty());
        const QString report = QStringLiteral("box %1 %2 %3 %4").arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom());
        const double tolerance = 0.6;
        if (!qIsNaN(expected.left()))
            QVERIFY2(qAbs(box.left() - expected.left()) < tolerance, qPrintable(report));
        if (!qIsNaN(expected.top()))
            QVERIFY2(qAbs(box.top() - expected.top()) < tolerance, qPrintable(report));
        if (!qIsNaN(expected.right()))
            QVERIFY2(qAbs(box.right() - expected.right()) < tolerance, qPrintable(report));
        if (!qIsNaN(expected.bottom()))
            QVERIFY2(qAbs(box.bottom() - expected.bottom()) < tolerance, qPrintable(report));
    }

    // Hebrew is read right to left: the first letter stands rightmost.
    void rightToLeftInDisplayOrder()
    {
        const QString shin = QString(QChar(0x05E9));
        const QString vav = QString(QChar(0x05D5));
        // In logical order the vav comes first, so right-to-left display puts it rightmost and the
        // shin leftmost.
        const QPainterPath shaped =
            layoutSvgText(firstText(parse(QStringLiteral("<text x='0' y='100'>%1%2</text>").arg(vav, shin)))).outline();
        // Places the same two letters by hand in display order: the shin at x = 0 and the vav one
        // shin advance to its right.
        const QPainterPath placed =
            layoutSvgText(firstText(parse(QStringLiteral("<text><tspan x='0' y='100'>%1</tspan><tspan x='%3' y='100'>%2</tspan></text>")
                                              .arg(shin, vav)
                                              .arg(advance(shin, 50)))))
                .outline();
        QVERIFY(!shaped.isEmpty());
        const QRectF a = shaped.boundingRect();
        const QRectF b = placed.boundingRect();
        // Matching edges within 0.1 and an equal outline element count show that shaping
        // reproduced the hand-placed display order.
        QVERIFY2(qAbs(a.left() - b.left()) < 0.1 && qAbs(a.right() - b.right()) < 0.1,
                 qPrintable(QStringLiteral("%1..%2 vs %3..%4").arg(a.left()).arg(a.right()).arg(b.left()).arg(b.right())));
        QCOMPARE(shaped.elementCount(), placed.elementCount());
    }

    void genericFamilies_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("fixedPitch");
        QTest::newRow("monospace") << "monospace" << true;
        QTest::newRow("quoted list ending in monospace") << "'No Such Face', monospace" << true;
        QTest::newRow("sans-serif") << "sans-serif" << false;
        QTest::newRow("serif") << "serif" << false;
    }

    void genericFamilies()
    {
        QFETCH(QString, list);
        QFETCH(bool, fixedPitch);
        // The unknown quoted face is passed over, and the list falls back to its generic family.
        const QString family = resolveFontFamily(list);
        QVERIFY2(QFontDatabase().hasFamily(family), qPrintable(family));
        QCOMPARE(QFontInfo(QFont(family)).fixedPitch(), fixedPitch);
        // This runs on every row: the two generic families must not resolve to the same family.
        QVERIFY(resolveFontFamily(QStringLiteral("sans-serif")) != resolveFontFamily(QStringLiteral("serif")));
    }

    // Qt lists a family several foundries provide as "Family [Foundry]" only.
    void installedFamilyIsFoundAsListed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("as listed") << "Z003 [UKWN]" << "Z003 [UKWN]";
        QTest::newRow("the other foundry") << "Z003 [URW]" << "Z003 [URW]";
        // Matching ignores case but returns the spelling from the installed list.
        QTest::newRow("other case") << "z003 [ukwn]" << "Z003 [UKWN]";
        // A bare name takes the first entry in list order that carries a foundry suffix.
        QTest::newRow("bare name") << "Z003" << "Z003 [UKWN]";
        QTest::newRow("single foundry") << "C059" << "C059";
        QTest::newRow("not installed") << "Z004" << "";
        // A prefix of an installed name does not match, and an unknown or empty name yields an
        // empty string.
        QTest::newRow("prefix only") << "Z00" << "";
        QTest::newRow("empty") << "" << "";
    }

    void installedFamilyIsFoundAsListed()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        const QStringList installed{"C059", "Nimbus Sans", "Z003 [UKWN]", "Z003 [URW]"};
        QCOMPARE(matchInstalledFamily(name, installed), found);
    }

    void ownTextIsRecognised_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("own");
        QTest::newRow("another editor's text") << "x='1' y='2'" << false;
        // A print parameter alone does not mark the text as the program's own, while a layout
        // attribute does.
        QTest::newRow("after loading: print parameters only") << "lumacraft:scanTimes='1'" << false;
        QTest::newRow("layout attribute") << "lumaCraft:LineSpacing='5'" << true;
        // rotate marks own text only together with a program attribute, because the next row shows
        // another editor's text carrying rotate alone.
        QTest::newRow("text tool") << "rotate='0' lumacraft:scanTimes='1'" << true;
        QTest::newRow("rotated glyphs of another editor") << "rotate='0'" << false;
    }

    void ownTextIsRecognised()
    {
        QFETCH(QString, attributes);
        QFETCH(bool, own);
        QCOMPARE(isOwnTextElement(firstText(parse(QStringLiteral("<text %1>A</text>").arg(attributes)))), own);
    }

    // What cannot be drawn as written is counted, never dropped silently.
    void notHonouredIsCounted_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("path found") << "<path id='p' d='M0 0 L500 0'/><text><textPath xlink:href='#p'>A</textPath></text>" << 0;
        // A reference to a missing id and a reference to an element that is not a path each count
        // once. So do vertical writing mode and a forced textLength.
        QTest::newRow("path missing") << "<text><textPath xlink:href='#nowhere'>A</textPath></text>" << 1;
        QTest::newRow("not a path") << "<rect id='r'/><text><textPath xlink:href='#r'>A</textPath></text>" << 1;
        QTest::newRow("vertical writing") << "<text style='writing-mode:tb'>A</text>" << 1;
        QTest::newRow("forced length") << "<text textLength='300'>A</text>" << 1;
    }

    void notHonouredIsCounted()
    {
        QFETCH(QString, body);
        QFETCH(int, count);
        QCOMPARE(layoutSvgText(firstText(parse(body))).notHonoured, count);
    }

    // Loading and job generation report such parts in the design report.
    void notHonouredPartsAreReported()
    {
        // The first text's missing path counts. The second carries a layout attribute, so its
        // textLength is not counted, leaving a total of one.
        const QDomDocument document =
            parse(QStringLiteral("<text><textPath xlink:href='#nowhere'>A</textPath></text>"
                                 "<text lumaCraft:LineSpacing='5' textLength='9'>own text keeps its layout</text>"));
        DesignReport report;
        countDrawnWithout(document.documentElement(), &report);
        QCOMPARE(report.notHonoured.value(QStringLiteral("text (parts not drawn as written)")), 1);
    }

    // The job's outline of another editor's text is the canvas's layout, one
    // path per paint, under the text's own transform only.
    void jobOutlinesFollowTheLayout()
    {
        // The text's black fill and the tspan's stroke-only paint give two runs.
        QDomDocument document = parse(QStringLiteral(
            "<text x='10' y='100' transform='rotate(5)' style='fill:#000'>H<tspan style='fill:none;stroke:#f00'>I</tspan></text>"));
        QDomElement text = firstText(document);
        const SvgTextLayout layout = layoutSvgText(text);
        QCOMPARE(layout.runs.size(), 2);
        // Writes one path element per run and returns their count. The body held no path before,
        // so every path found afterwards comes from this call.
        QCOMPARE(textToPathElements(text, DefaultParameters()), 2);
        const QDomNodeList paths = document.elementsByTagName(QStringLiteral("path"));
        QCOMPARE(paths.size(), 2);
        // The paths follow run order. Each carries the text's transform unchanged and a style that
        // begins with its run's fill and stroke.
        for (int i = 0; i < 2; ++i) {
            const QDomElement path = paths.at(i).toElement();
            QCOMPARE(path.attribute(QStringLiteral("transform")), QStringLiteral("rotate(5)"));
            QVERIFY(path.attribute(QStringLiteral("style")).startsWith(
                QStringLiteral("fill:%1;stroke:%2").arg(layout.runs.at(i).fill, layout.runs.at(i).stroke)));
        }
        // The tspan's fill:none stays none instead of taking the parent's black.
        QCOMPARE(layout.runs.at(1).fill, QStringLiteral("none"));
    }
};

SCRIBO_TEST_MAIN(TestSvgText)
#include "test_svgtext.moc"
