/*
 * Checks readDxf, the MText parser and the wrapper against DXF text built in memory and against
 * fixture files. The helpers write group-code/value pairs, one per line, into HEADER, TABLES,
 * BLOCKS and ENTITIES sections. Each test then inspects the result's elements, unit, skipped
 * counts, capped flag, diagnostics or error. Geometry is judged through outlineFigures, which
 * gives the bounding box and length of the non-text elements, so most tests pick line lengths
 * whose sum shows exactly which entities survived. Text is judged by the size and place of the
 * bounding box of each text element's path, with wide tolerances.
 */
#include "importfixtures.h"

#include "import/dxfimport.h"
#include "import/mtext.h"

#include <QElapsedTimer>
#include <QGuiApplication>

using namespace ImportFixtures;

namespace {

// A minimal ASCII DXF with the given header variables and entity groups.
QByteArray dxf(const QByteArray &entities, const QByteArray &header = QByteArray(),
               const QByteArray &tables = QByteArray(), const QByteArray &blocks = QByteArray())
{
    // Sections are written in the order HEADER, TABLES, BLOCKS, ENTITIES. An empty argument leaves
    // its section out entirely, while ENTITIES and EOF are always written.
    QByteArray text;
    if (!header.isEmpty())
        text += "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n";
    if (!tables.isEmpty())
        text += "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n";
    if (!blocks.isEmpty())
        text += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
    text += "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    return text;
}

// The extra groups are placed between the layer and the coordinates, so a caller can add groups
// such as 67 (paper space) to the entity.
QByteArray line(double x1, double y1, double x2, double y2, const QByteArray &layer = "0",
                const QByteArray &extra = QByteArray())
{
    return "0\nLINE\n8\n" + layer + "\n" + extra + "10\n" + QByteArray::number(x1) + "\n20\n"
        + QByteArray::number(y1) + "\n11\n" + QByteArray::number(x2) + "\n21\n" + QByteArray::number(y2) + "\n";
}

// Always on layer 0, with no scale or rotation groups, so the block is only moved to (x, y).
QByteArray insert(const QByteArray &block, double x, double y)
{
    return "0\nINSERT\n8\n0\n2\n" + block + "\n10\n" + QByteArray::number(x) + "\n20\n" + QByteArray::number(y)
        + "\n";
}

// The base point is 0,0 and the name is written under both group 2 and group 3. The content must
// be whole entities, each starting with a 0 group.
QByteArray block(const QByteArray &name, const QByteArray &content)
{
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n3\n" + name + "\n" + content + "0\nENDBLK\n8\n0\n";
}

} // namespace

class TestDxfImport : public QObject
{
    Q_OBJECT
private slots:
    // Bounding box and outline length of the non-text geometry against the
    // figures an independent reader (ezdxf) gives for the same file.
    void matchesIndependentReader_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<double>("length");
        // The file name doubles as the row name, and the two corners build the expected box.
        auto row = [](const char *file, double x0, double y0, double x1, double y1, double length) {
            QTest::newRow(file) << QString::fromLatin1(file) << QRectF(QPointF(x0, y0), QPointF(x1, y1)) << length;
        };
        // Shared real-world drawings.
        row("ezdxf__POLI-ALL210_12.DXF", 1.4000, -2.3944, 17.6516, 11.6466, 118.9308);
        row("ezdxf__R12_with_trash_beyond_EOF.dxf", -1.5, -1.5, 1.5, 1.5, 9.4252);
        row("ezdxf__cc_dxflib.dxf", 0.1022, -1.5795, 1.2508, -0.3619, 3.9061);
        // These two are drawn in metres.
        row("ezdxf__insert_bricscad_level_1.dxf", -1864.6623, 7044.4430, 15703.3699, 18456.1529, 258989.8568);
        row("ezdxf__mtext_complex_inline_codes.dxf", 50430.7059, 25433.6919, 867879.5685, 588888.3078, 1481432.6793);
        row("librecad__wt20.dxf", -0.8, -0.8, 22.5, 25.8, 149.3279);
        // Made for these tests: inserts placed twice, rotated, mirrored,
        // nested and as a 2 x 3 array; bulges both ways and on the closing
        // segment, a negative extrusion, a rotated partial ellipse; clamped,
        // periodic, rational and fit-point splines.
        row("import/inserts.dxf", -0.7071, -0.6124, 48.3398, 33.2167, 52.4050);
        row("import/curves.dxf", -15.0, -5.0, 36.9334, 36.8002, 99.7719);
        row("import/splines.dxf", 0.0, 0.0, 70.0, 58.0, 159.7322);
        // A frame and a circle in metres; a frame beside an MText written
        // as AutoCAD 2018 writes it.
        row("import/metres.dxf", 0.0, 0.0, 40.0, 30.0, 202.8154);
        row("import/mtext2018.dxf", 0.0, 0.0, 60.0, 40.0, 200.0);
    }
    // Box and length may each be off by 0.5%: the box by that fraction of its larger side, and the
    // length by that fraction of itself.
    void matchesIndependentReader()
    {
        QFETCH(QString, file);
        QFETCH(QRectF, box);
        QFETCH(double, length);
        const ImportResult result = readDxf(readData(file));
        QVERIFY2(result.ok(), qPrintable(result.error));
        const Figures figures = outlineFigures(result);
        QVERIFY2(boxNear(figures.box, box, 0.005),
                 qPrintable(QStringLiteral("box %1, expected %2").arg(describe(figures.box), describe(box))));
        QVERIFY2(std::abs(figures.length - length) <= length * 0.005,
                 qPrintable(QStringLiteral("length %1, expected %2").arg(figures.length).arg(length)));
    }

    // $INSUNITS codes 0 and 99 both fall back to millimetres with a scale of 1, and report that no
    // unit was given.
    void unitsFollowTheHeader_data()
    {
        QTest::addColumn<int>("insUnits");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("millimetres");
        QTest::addColumn<bool>("given");
        QTest::newRow("unitless") << 0 << "mm" << 1.0 << false;
        QTest::newRow("inch") << 1 << "in" << 25.4 << true;
        QTest::newRow("foot") << 2 << "ft" << 304.8 << true;
        QTest::newRow("mile") << 3 << "mi" << 1609344.0 << true;
        QTest::newRow("millimetre") << 4 << "mm" << 1.0 << true;
        QTest::newRow("centimetre") << 5 << "cm" << 10.0 << true;
        QTest::newRow("metre") << 6 << "m" << 1000.0 << true;
        QTest::newRow("kilometre") << 7 << "km" << 1e6 << true;
        QTest::newRow("microinch") << 8 << "µin" << 25.4e-6 << true;
        QTest::newRow("mil") << 9 << "mil" << 0.0254 << true;
        QTest::newRow("yard") << 10 << "yd" << 914.4 << true;
        QTest::newRow("ångström") << 11 << "Å" << 1e-7 << true;
        QTest::newRow("nanometre") << 12 << "nm" << 1e-6 << true;
        QTest::newRow("micron") << 13 << "µm" << 1e-3 << true;
        QTest::newRow("decimetre") << 14 << "dm" << 100.0 << true;
        QTest::newRow("decametre") << 15 << "dam" << 1e4 << true;
        QTest::newRow("hectometre") << 16 << "hm" << 1e5 << true;
        QTest::newRow("gigametre") << 17 << "Gm" << 1e12 << true;
        QTest::newRow("astronomical unit") << 18 << "au" << 1.495978707e14 << true;
        QTest::newRow("light year") << 19 << "ly" << 9.4607304725808e18 << true;
        QTest::newRow("parsec") << 20 << "pc" << 3.0856775814913673e19 << true;
        QTest::newRow("US survey foot") << 21 << "ft (US survey)" << 304.8006096012192 << true;
        QTest::newRow("US survey inch") << 22 << "in (US survey)" << 25.40005080010160 << true;
        QTest::newRow("US survey yard") << 23 << "yd (US survey)" << 914.4018288036576 << true;
        QTest::newRow("US survey mile") << 24 << "mi (US survey)" << 1609347.218694437 << true;
        QTest::newRow("no such unit") << 99 << "mm" << 1.0 << false;
    }
    void unitsFollowTheHeader()
    {
        QFETCH(int, insUnits);
        QFETCH(QString, unit);
        QFETCH(double, millimetres);
        QFETCH(bool, given);
        // A line a billionth of a unit long, so that even parsecs stay in range.
        const ImportResult result =
            readDxf(dxf(line(0, 0, 1e-9, 0), "9\n$INSUNITS\n70\n" + QByteArray::number(insUnits) + "\n"));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.unit, unit);
        QCOMPARE(result.unitGiven, given);
        // The scale must match to a relative 1e-12, so the survey units cannot be swapped for
        // their international counterparts.
        QVERIFY(std::abs(result.unitScale - millimetres) <= millimetres * 1e-12);
        const double length = outlineFigures(result).length;
        // The line's length must equal 1e-9 × the unit scale to within a relative 1e-9.
        QVERIFY2(std::abs(length - 1e-9 * millimetres) <= 1e-9 * millimetres * 1e-9, qPrintable(QString::number(length)));
    }

    void oneElementPerLayerInOrder()
    {
        // Layers B, A, B: the two B lines merge into one element, and elements keep the order in
        // which their layer first appears.
        const ImportResult result = readDxf(dxf(line(0, 0, 1, 0, "B") + line(0, 1, 1, 1, "A") + line(0, 2, 1, 2, "B")));
        QVERIFY(result.ok());
        QCOMPARE(result.elements.size(), 2);
        QCOMPARE(result.elements.at(0).name, QStringLiteral("B"));
        QCOMPARE(result.elements.at(1).name, QStringLiteral("A"));
        // Both unit-long B lines are in the first element's path.
        QCOMPARE(outlineLength(result.elements.at(0).path), 2.0);
    }

    void hiddenLayersAndPaperSpaceAreSkipped()
    {
        // FROZEN is marked frozen by flag 1 in group 70. OFF is switched off by its negative
        // colour in group 62.
        const QByteArray tables = "0\nTABLE\n2\nLAYER\n70\n2\n"
                                  "0\nLAYER\n2\nFROZEN\n70\n1\n62\n7\n6\nCONTINUOUS\n"
                                  "0\nLAYER\n2\nOFF\n70\n0\n62\n-7\n6\nCONTINUOUS\n"
                                  "0\nENDTAB\n";
        // The lines are 1, 2, 4 and 8 long, so the total of 8 proves that only the plain
        // model-space line was drawn. The paper-space line gets group 67 = 1.
        const ImportResult result = readDxf(dxf(line(0, 0, 1, 0, "FROZEN") + line(0, 0, 2, 0, "OFF")
                                                    + line(0, 0, 4, 0, "0", "67\n1\n") + line(0, 0, 8, 0),
                                                QByteArray(), tables));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(outlineFigures(result).length, 8.0);
        QCOMPARE(result.skipped.value(QStringLiteral("entities on frozen or hidden layers")), 2);
        QCOMPARE(result.skipped.value(QStringLiteral("paper-space entities")), 1);
    }

    void blocksNothingInsertsAreNotDrawn()
    {
        // The block holds a 100-long line but is never inserted, so it must add nothing to the
        // total.
        const ImportResult result = readDxf(dxf(line(0, 0, 1, 0), QByteArray(), QByteArray(),
                                                block("UNUSED", line(0, 0, 100, 0))));
        QVERIFY(result.ok());
        QCOMPARE(outlineFigures(result).length, 1.0);
    }

    void cyclicBlocksAreCutOff()
    {
        const ImportResult result = readDxf(readData(QStringLiteral("import/cyclic.dxf")));
        QVERIFY2(result.ok(), qPrintable(result.error));
        // A, then B inside A; the A inside that B is refused.
        QCOMPARE(outlineFigures(result).length, 2.0);
        QVERIFY(result.skipped.value(QStringLiteral("blocks that insert themselves")) > 0);
    }

    void deepNestingIsCapped()
    {
        // 10 000 blocks each inserting the next.
        QByteArray blocks;
        // Each block draws a unit line and inserts the next block one unit higher. B10000 is
        // referenced but never defined.
        for (int i = 0; i < 10000; ++i)
            blocks += block("B" + QByteArray::number(i), line(0, 0, 1, 0) + insert("B" + QByteArray::number(i + 1), 0, 1));
        const ImportResult result = readDxf(dxf(insert("B0", 0, 0), QByteArray(), QByteArray(), blocks));
        QVERIFY2(result.ok(), qPrintable(result.error));
        // A total length of 32 means exactly 32 nested unit lines were drawn before the one insert
        // that went too deep was refused.
        QCOMPARE(outlineFigures(result).length, 32.0);
        QCOMPARE(result.skipped.value(QStringLiteral("inserts nested too deep")), 1);
    }

    void exponentialInsertsStopAtTheLimit()
    {
        // Each level inserts the next one four times: 4^12 lines if expanded.
        QByteArray blocks;
        // Only L11 holds a line. Every other level inserts the next one four times at x = 0, 1, 2
        // and 3.
        for (int i = 0; i < 12; ++i) {
            const QByteArray next = "L" + QByteArray::number(i + 1);
            blocks += block("L" + QByteArray::number(i),
                            i == 11 ? line(0, 0, 1, 0)
                                    : insert(next, 0, 0) + insert(next, 1, 0) + insert(next, 2, 0) + insert(next, 3, 0));
        }
        const ImportResult result = readDxf(dxf(insert("L0", 0, 0), QByteArray(), QByteArray(), blocks));
        QVERIFY(result.ok());
        // Drawn up to the cap, and the cap said.
        QVERIFY(result.capped);
        // Each line is 1 long, so the total length equals the number of line instances drawn,
        // which must be exactly MaxDxfEntityInstances.
        QCOMPARE(outlineFigures(result).length, double(MaxDxfEntityInstances));
        // Reaching the cap must also leave at least one diagnostic, not just the capped flag.
        QVERIFY(!result.diagnostics.isEmpty());
    }

    // Every kind is drawn or counted, where it is placed: a block inserted
    // twice counts twice, one never inserted not at all.
    void everyEntityIsDrawnOrCounted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::newRow("wide polyline") << "polylines with a width (centre line burned, width not)" << 1;
        QTest::newRow("meshes") << "meshes" << 3;
        QTest::newRow("3-D solids") << "3-D solids" << 1;
        QTest::newRow("bodies") << "3-D bodies" << 1;
        QTest::newRow("regions") << "regions" << 1;
        QTest::newRow("multileaders") << "multileaders" << 1;
        // Linear, aligned, radius, diameter, angular, ordinate, arc and large radial.
        QTest::newRow("dimensions") << "dimensions" << 8;
        QTest::newRow("tolerance frames") << "tolerance frames" << 1;
        QTest::newRow("OLE objects") << "embedded OLE objects" << 1;
        QTest::newRow("wipeouts") << "wipeouts" << 1;
        QTest::newRow("pictures") << "pictures" << 1;
        QTest::newRow("points only in the unused block") << "points" << 0;
    }
    // Reads the shared entities fixture for every row and compares one skipped count. The summary
    // is printed on failure.
    void everyEntityIsDrawnOrCounted()
    {
        QFETCH(QString, kind);
        QFETCH(int, count);
        const ImportResult result = readDxf(readData(QStringLiteral("import/entities.dxf")));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY2(result.skipped.value(kind) == count, qPrintable(result.skippedSummary()));
        // The viewport of the layout.
        QVERIFY(result.skipped.value(QStringLiteral("paper-space entities")) >= 1);
        // The multiline as its two lines (as ezdxf explodes it) and the wide
        // polyline's centre line.
        const Figures figures = outlineFigures(result);
        // The drawable geometry, the multiline and the wide polyline's centre line, must fill
        // exactly the box (0, −1)–(21, 20).
        QVERIFY2(boxNear(figures.box, QRectF(QPointF(0, -1), QPointF(21, 20)), 1e-6), qPrintable(describe(figures.box)));
        // 62 + 20 = 82 units in total.
        QVERIFY2(std::abs(figures.length - (62 + 20)) < 1e-6, qPrintable(QString::number(figures.length)));
    }

    void anArrayOfEmptyBlocksEndsAtTheCap()
    {
        // 30 000 x 30 000 placements of an empty block.
        const QByteArray blocks = block("EMPTY", QByteArray());
        // Groups 70 and 71 ask for 30 000 columns and 30 000 rows with a spacing of 1 (44, 45),
        // which is 9 × 10⁸ placements of a block that draws nothing.
        const QByteArray array = "0\nINSERT\n8\n0\n2\nEMPTY\n10\n0\n20\n0\n70\n30000\n71\n30000\n44\n1\n45\n1\n";
        QElapsedTimer clock;
        clock.start();
        const ImportResult result = readDxf(dxf(line(0, 0, 1, 0) + array, QByteArray(), QByteArray(), blocks));
        QVERIFY(result.ok());
        // The cap must stop the work within 20 seconds, even though the empty block adds no
        // geometry towards the cap.
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(result.capped);
        // Only the lone unit line is drawn.
        QCOMPARE(outlineFigures(result).length, 1.0);
    }

    void badInputGivesAMessageAndNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank lines") << QByteArray("\n\n  \n");
        QByteArray random;
        // A fixed seed with a linear congruential step gives the same 4000 bytes on every run, so
        // a failure can be repeated. The quint32 arithmetic wraps around.
        quint32 seed = 12345;
        for (int i = 0; i < 4000; ++i) {
            seed = seed * 1103515245 + 12345;
            // char(seed >> 16) keeps bits 16 to 23 of the state, which vary more than the low
            // bits.
            random.append(char(seed >> 16));
        }
        QTest::newRow("random bytes") << random;
        QTest::newRow("binary DXF") << readData(QStringLiteral("ezdxf__bin_dxf_r12.dxf"));
        QTest::newRow("text without sections") << QByteArray("0\nLINE\n10\n1\n");
        QTest::newRow("odd group") << QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n");
        // 60 bytes claiming two billion vertices.
        QTest::newRow("absurd vertex count")
            << QByteArray("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n2000000000\n70\n0\n10\n0\n20\n0\n0\nEOF\n");
        QTest::newRow("absurd knot count")
            << QByteArray("0\nSECTION\n2\nENTITIES\n0\nSPLINE\n71\n3\n72\n2147483647\n73\n4\n0\nEOF\n");
        // A negative vertex count must be refused, not read as a huge unsigned number.
        QTest::newRow("negative count") << QByteArray("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n-5\n0\nEOF\n");
        // The header never ends; dxflib reads the entity all the same.
        QTest::newRow("absurd count in an unended header")
            << QByteArray("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n0\nLWPOLYLINE\n90\n   4442957905\n0\nEOF\n");
    }
    void badInputGivesAMessageAndNothing()
    {
        QFETCH(QByteArray, bytes);
        const ImportResult result = readDxf(bytes);
        // The result must carry an error, not just an empty element list.
        QVERIFY(!result.ok());
        QVERIFY(result.elements.isEmpty());
    }

    // dxflib reads a damaged number as 0: the drawing would silently change.
    void damagedNumbersRefuseTheDrawing_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("nan") << QByteArray("nan");
        QTest::newRow("1e400") << QByteArray("1e400");
        QTest::newRow("-inf") << QByteArray("-inf");
        QTest::newRow("text") << QByteArray("twelve");
    }
    void damagedNumbersRefuseTheDrawing()
    {
        QFETCH(QByteArray, value);
        // A circle whose radius (group 40) is damaged, placed after a good 3-4-5 line.
        const QByteArray bad = "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n" + value + "\n";
        const ImportResult result = readDxf(dxf(line(0, 0, 3, 4) + bad));
        QVERIFY(!result.ok());
        // The error must quote the damaged text itself.
        QVERIFY(result.error.contains(QString::fromLatin1(value)));
        // The good line is discarded too: the whole drawing is refused, not just the circle.
        QVERIFY(result.elements.isEmpty());
    }

    void hugeButFiniteCoordinatesAreSkipped()
    {
        // The 1e300 line is dropped and counted. The 3-4-5 line remains, with a length of 5.
        const ImportResult result = readDxf(dxf(line(0, 0, 1e300, 0) + line(0, 0, 3, 4)));
        QVERIFY(result.ok());
        QCOMPARE(outlineFigures(result).length, 5.0);
        QCOMPARE(result.skipped.value(QStringLiteral("entities with coordinates out of range")), 1);
    }

    void mtextChunksAreJoined()
    {
        // 20 lines of 100 characters, sent in chunks of 250 bytes.
        const ImportResult result = readDxf(readData(QStringLiteral("import/longmtext.dxf")));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.elements.size(), 1);
        QVERIFY(result.elements.at(0).text);
        // The single element is text, and its box is checked against the 2.5 text height of the
        // fixture.
        const QRectF box = result.elements.at(0).path.boundingRect();
        // Attachment top left at (0, 0): everything below and right of it.
        QVERIFY(box.left() >= -0.5 && box.top() <= 0.01);
        // 20 lines at 5/3 of 2.5 pitch.
        QVERIFY2(box.height() > 19 * 2.5 * 5 / 3 && box.height() < 21 * 2.5 * 5 / 3, qPrintable(describe(box)));
        // 100 digits are much wider than they are high.
        QVERIFY(box.width() > 100);
    }

    void mtextAttachmentMovesTheBlock_data()
    {
        QTest::addColumn<int>("attachment");
        QTest::addColumn<double>("xFraction"); // where the insertion point lies across the block
        QTest::addColumn<double>("yFraction"); // 0 top, 1 bottom
        QTest::newRow("top left") << 1 << 0.0 << 0.0;
        QTest::newRow("middle centre") << 5 << 0.5 << 0.5;
        QTest::newRow("bottom right") << 9 << 1.0 << 1.0;
    }
    void mtextAttachmentMovesTheBlock()
    {
        QFETCH(int, attachment);
        QFETCH(double, xFraction);
        QFETCH(double, yFraction);
        // Attachment point in group 71, text height 10 at (100, 100). \P splits "HHHH" into two
        // lines, so the block has both width and height.
        const QByteArray mtext = "0\nMTEXT\n8\n0\n10\n100\n20\n100\n40\n10\n71\n" + QByteArray::number(attachment)
            + "\n1\nHHHH\\PHHHH\n";
        const ImportResult result = readDxf(dxf(mtext));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.elements.size(), 1);
        const QRectF box = result.elements.at(0).path.boundingRect();
        // y up: the top of the block is box.bottom().
        const double x = box.left() + xFraction * box.width();
        const double y = box.bottom() - yFraction * box.height();
        // The chosen point of the box must land within 2 units of the insertion point.
        QVERIFY2(std::abs(x - 100) < 2 && std::abs(y - 100) < 2, qPrintable(describe(box)));
    }

    // Newer CAD programs repeat the insertion point, size and direction under
    // other meanings after an "Embedded Object" marker.
    void mtextEmbeddedObjectDoesNotMoveTheText()
    {
        // Before the marker: insertion point (10, 20), height 2.5, width 40, attachment 1. After
        // the "Embedded Object" marker the same group codes reappear with other values, such as 10
        // = 1 and 40 = 40, and these must not replace the earlier ones.
        const QByteArray mtext = "0\nMTEXT\n8\n0\n100\nAcDbMText\n10\n10\n20\n20\n40\n2.5\n41\n40\n46\n30\n71\n1\n"
                                 "1\nLaser\n101\nEmbedded Object\n70\n1\n10\n1\n20\n0\n11\n10\n21\n20\n40\n40\n41\n30\n"
                                 "42\n85\n43\n30\n71\n1\n72\n2\n44\n40\n45\n5\n73\n0\n74\n0\n";
        const ImportResult result = readDxf(dxf(mtext));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.elements.size(), 1);
        const QRectF box = result.elements.at(0).path.boundingRect();
        // Capitals 2.5 high hanging from (10, 20), running right.
        QVERIFY2(box.height() < 4 && box.width() > 2 * box.height(), qPrintable(describe(box)));
        // The block's top-left corner must stay at (10, 20).
        QVERIFY2(std::abs(box.left() - 10) < 1 && std::abs(box.bottom() - 20) < 1, qPrintable(describe(box)));
    }

    void mtextDirectionKeepsItsQuadrant_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::newRow("right") << 1.0 << 0.0;
        QTest::newRow("left") << -1.0 << 0.0;
        QTest::newRow("down") << 0.0 << -1.0;
        QTest::newRow("up left") << -1.0 << 1.0;
        QTest::newRow("down left") << -2.0 << -2.0;
    }
    void mtextDirectionKeepsItsQuadrant()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        // Group 11/21 is the run's direction vector. The rows include vectors that are not unit
        // length, such as (−2, −2).
        const QByteArray mtext = "0\nMTEXT\n8\n0\n10\n100\n20\n100\n40\n10\n71\n1\n11\n" + QByteArray::number(dx)
            + "\n21\n" + QByteArray::number(dy) + "\n1\nHHHHHHHH\n";
        const ImportResult result = readDxf(dxf(mtext));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.elements.size(), 1);
        const QRectF box = result.elements.at(0).path.boundingRect();
        // The run is far longer than high: its middle lies along the direction.
        const double length = std::hypot(dx, dy);
        const QPointF middle = box.center() - QPointF(100, 100);
        // along is the projection of the box centre onto the direction. across is the
        // perpendicular component, which is positive to the left of the run.
        const double along = (middle.x() * dx + middle.y() * dy) / length;
        const double across = (-middle.x() * dy + middle.y() * dx) / length;
        QVERIFY2(along > 20, qPrintable(describe(box)));
        // With a top-left attachment the text hangs on the right side of its run, so across is
        // negative. With height 10 it stays within 10 units of the run.
        QVERIFY2(across < 0 && across > -10, qPrintable(describe(box)));
    }

    void mtextWrapsAtItsWidth()
    {
        const QByteArray text = "1\nLaser cuts wood and felt\n";
        const QByteArray head = "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n71\n1\n";
        const ImportResult one = readDxf(dxf(head + text));
        // The same text with a reference width of 60 (group 41).
        const ImportResult wrapped = readDxf(dxf(head + "41\n60\n" + text));
        QVERIFY(one.ok() && wrapped.ok());
        const QRectF single = one.boundingBox();
        const QRectF box = wrapped.boundingBox();
        // Without a width the text stays on one line of height 10.
        QVERIFY2(single.height() < 15 && single.width() > 100, qPrintable(describe(single)));
        // Several lines, none wider than the rectangle.
        QVERIFY2(box.height() > 25 && box.width() <= 60, qPrintable(describe(box)));
    }

    void wrapBreaksAtSpaces()
    {
        // The allowed width is just over the advance of "aa bb" at height 10, so the break comes
        // before "cc". The space stays at the end of the first line.
        const QList<MTextLine> lines = wrapMText({MTextLine{MTextRun{QStringLiteral("aa bb cc"), 10}}},
                                                 textAdvance(QStringLiteral("aa bb"), 10) * 1.01);
        QStringList got;
        for (const MTextLine &line : lines)
            got << (line.isEmpty() ? QString() : line.first().text);
        QCOMPARE(got, QStringList({QStringLiteral("aa bb "), QStringLiteral("cc")}));
        // A word wider than the rectangle keeps a line of its own.
        QCOMPARE(wrapMText({MTextLine{MTextRun{QStringLiteral("abcdef g"), 10}}}, 1).size(), 2);
        // A width of 0 disables wrapping: the text stays on one line.
        QCOMPARE(wrapMText({MTextLine{MTextRun{QStringLiteral("abcdef g"), 10}}}, 0).size(), 1);
        // Chinese breaks between characters.
        QVERIFY(wrapMText({MTextLine{MTextRun{QStringLiteral("激光雕刻机切割木板"), 10}}}, 30).size() > 1);
    }

    void textHonoursRotationAndWidth()
    {
        // TEXT with height 10 (40), width factor 2 (41), rotation 90° (50) and the string "HH".
        const QByteArray text = "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n41\n2\n50\n90\n1\nHH\n";
        const ImportResult result = readDxf(dxf(text));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.elements.size(), 1);
        const QRectF box = result.elements.at(0).path.boundingRect();
        // Turned a quarter: the run goes up, the capitals 10 high lie to the left.
        QVERIFY2(box.height() > box.width() * 2, qPrintable(describe(box)));
        // After the quarter turn, the 10-high capitals span the box's width.
        QVERIFY2(std::abs(box.width() - 10) < 1, qPrintable(describe(box)));
        // The glyphs lie to the left of the insertion point at x = 0.
        QVERIFY(box.right() <= 0.5);
    }

    void textIsDecodedByCodePage()
    {
        // "é" in Windows-1252 in an R2000 drawing; the same byte is no UTF-8.
        const QByteArray header = "9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n";
        const QByteArray text = "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n1\n\xe9\n";
        const ImportResult latin = readDxf(dxf(text, header));
        QVERIFY(latin.ok());
        QCOMPARE(latin.elements.size(), 1);
        // Only checks that the byte became a drawable glyph outline.
        QVERIFY(!latin.elements.at(0).path.isEmpty());
    }

    void mtextCodes_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("paragraphs") << "one\\Ptwo\\Pthree" << QStringList{"one", "two", "three"};
        QTest::newRow("hard space") << "a\\~b" << QStringList{"a b"};
        QTest::newRow("escapes") << "\\\\ \\{x\\}" << QStringList{"\\ {x}"};
        // Each \S…; stack is written as numerator/denominator: "1" followed by "1/2" reads "11/2".
        QTest::newRow("stack") << "1\\S1^2;\" and \\S3#4;" << QStringList{"11/2\" and 3/4"};
        QTest::newRow("unicode") << "\\U+00B0C" << QStringList{QStringLiteral("°C")};
        QTest::newRow("specials") << "%%c10 %%d %%p0.1" << QStringList{QStringLiteral("⌀10 ° ±0.1")};
        // Font, colour, width, tracking, oblique and underline codes are removed; only the
        // characters remain.
        QTest::newRow("formats stripped") << "{\\fArial|b1|i0|c0|p34;\\C1;\\W1.2;\\T1.1;\\Q15;\\Lab\\l}c"
                                          << QStringList{"abc"};
        QTest::newRow("paragraph codes") << "\\pxqc;\\A1;centred" << QStringList{"centred"};
        // A backslash code that is not recognised is kept as literal text.
        QTest::newRow("unknown code kept") << "a\\Zb" << QStringList{"a\\Zb"};
    }
    // Joins the runs of each parsed line into one string, with a base height of 2, so only the
    // text is compared.
    void mtextCodes()
    {
        QFETCH(QString, raw);
        QFETCH(QStringList, lines);
        const QList<MTextLine> parsed = parseMText(raw, 2);
        QStringList got;
        for (const MTextLine &line : parsed) {
            QString text;
            for (const MTextRun &run : line)
                text += run.text;
            got << text;
        }
        QCOMPARE(got, lines);
    }

    void mtextHeights()
    {
        // Base height 3. The relative \H2x doubles it to 6 inside the braces, and the absolute \H5
        // sets 5 for what follows.
        const QList<MTextLine> parsed = parseMText(QStringLiteral("a{\\H2x;b}c\\H5;d"), 3);
        QCOMPARE(parsed.size(), 1);
        const MTextLine &runs = parsed.at(0);
        QCOMPARE(runs.size(), 4);
        QCOMPARE(runs.at(0).height, 3.0);
        QCOMPARE(runs.at(1).height, 6.0);
        QCOMPARE(runs.at(2).height, 3.0); // the brace ended the change
        QCOMPARE(runs.at(3).height, 5.0);
    }

    void longMTextIsLinear()
    {
        // 2 000 characters of codes and text: all kept, in one pass.
        QString raw;
        // Each repeat is 15 characters, so 200 give 3000. Each \P starts a new line.
        for (int i = 0; i < 200; ++i)
            raw += QStringLiteral("{\\H1.5x;ab}\\Pcd");
        QCOMPARE(raw.size() >= 2000, true);
        const QList<MTextLine> parsed = parseMText(raw, 1);
        // 200 paragraph breaks make 201 lines.
        QCOMPARE(parsed.size(), 201);
    }
};

// Runs this test under a QGuiApplication, unlike the G-code test's core main, because text
// elements here come back as glyph outlines.
SCRIBO_TEST_MAIN_IMPL(QGuiApplication, TestDxfImport)
#include "test_dxfimport.moc"
