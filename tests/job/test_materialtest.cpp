/*
 * Tests how material test settings are planned into a grid and then turned into document elements.
 * planMaterialTest takes settings and a work area in millimetres and returns either a grid of
 * squares and labels or a refusal with a message. materialTestElements then turns that grid into a
 * group of rect and text children in design units. The data-driven cases fix how steps round to
 * whole percentages, which settings are refused, which attributes each element carries and where
 * the grid is placed.
 */
#include "common/testenvironment.h"
#include "document/designrules.h"
#include "document/nativeattributes.h"
#include "job/materialtest.h"

#include <QtTest>

#include <cmath>

// Registers the settings struct with the meta-type system so that addColumn and QFETCH can carry
// it as test data.
Q_DECLARE_METATYPE(MaterialTestSettings)

namespace {

// Builds settings from positional arguments. Square and gap default to 5 mm and 2 mm, so most rows
// vary only the power and speed ranges.
MaterialTestSettings settings(double powerFrom, double powerTo, int powerSteps, double speedFrom, double speedTo,
                              int speedSteps, double square = 5, double gap = 2)
{
    MaterialTestSettings s;
    s.powerFrom = powerFrom;
    s.powerTo = powerTo;
    s.powerSteps = powerSteps;
    s.speedFrom = speedFrom;
    s.speedTo = speedTo;
    s.speedSteps = speedSteps;
    s.squareMm = square;
    s.gapMm = gap;
    return s;
}

// Work area in millimetres shared by most cases.
const QSizeF Area(300, 300);

// Attributes are kept as parallel name and value lists, so the index found in names selects the
// value. A missing name yields an empty string.
QString attribute(const MaterialTestElement &element, const char *name)
{
    const int i = element.names.indexOf(QString::fromLatin1(name));
    return i < 0 ? QString() : element.values.at(i);
}

// A missing geometry attribute reads as 0, because an empty string converts to 0.
QRectF rectOf(const MaterialTestElement &element)
{
    return QRectF(attribute(element, "x").toDouble(), attribute(element, "y").toDouble(),
                  attribute(element, "width").toDouble(), attribute(element, "height").toDouble());
}

} // namespace

// Each slot is a Qt Test case, and each slot ending in _data supplies rows that the slot of the
// same name runs once per row.
class TestMaterialTest : public QObject
{
    Q_OBJECT

private slots:
    // Powers run along the columns, speeds down the rows, each to the
    // nearest whole percentage.
    void valuesPerSquare_data()
    {
        QTest::addColumn<MaterialTestSettings>("s");
        QTest::addColumn<QList<double>>("powers");
        QTest::addColumn<QList<double>>("speeds");
        // Ten steps from 10 to 100 land on multiples of 10, while speed runs down from 100 to 10.
        QTest::newRow("ten by ten") << settings(10, 100, 10, 100, 10, 10)
                                    << QList<double>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}
                                    << QList<double>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
        // 1 + 99/3 = 34, 1 + 2 * 99/3 = 67.
        QTest::newRow("thirds rounded") << settings(1, 100, 4, 1, 2, 2) << QList<double>{1, 34, 67, 100}
                                        << QList<double>{1, 2};
        // 12.5 is rounded up, 27.5 too.
        QTest::newRow("halves rounded up") << settings(10, 15, 3, 20, 35, 3) << QList<double>{10, 13, 15}
                                           << QList<double>{20, 28, 35};
        // The ends themselves are rounded: 10.4 to 10, 19.6 to 20, and 50.5 up to 51.
        QTest::newRow("fractions of the ends") << settings(10.4, 19.6, 2, 50.5, 50.5, 1) << QList<double>{10, 20}
                                               << QList<double>{51};
        // With one step, only the from value appears; 90 and 5 are never used.
        QTest::newRow("one step each: the from values") << settings(40, 90, 1, 55, 5, 1) << QList<double>{40}
                                                        << QList<double>{55};
        // From may exceed to; the steps then descend (100 - 10) / 3 = 30 apart.
        QTest::newRow("descending power") << settings(100, 10, 4, 10, 100, 2) << QList<double>{100, 70, 40, 10}
                                          << QList<double>{10, 100};
        // Five steps over 5 to 9 use each whole percentage in that range once.
        QTest::newRow("every whole percent") << settings(5, 9, 5, 1, 100, 1) << QList<double>{5, 6, 7, 8, 9}
                                             << QList<double>{1};
    }

    void valuesPerSquare()
    {
        QFETCH(MaterialTestSettings, s);
        QFETCH(QList<double>, powers);
        QFETCH(QList<double>, speeds);
        const MaterialTestGrid grid = planMaterialTest(s, Area);
        QVERIFY2(grid.ok, qPrintable(grid.message));
        QCOMPARE(grid.squares.size(), powers.size() * speeds.size());
        // Distance between the top-left corners of neighbouring squares, e.g. 5 + 2 = 7 mm with
        // the defaults.
        const double pitch = s.squareMm + s.gapMm;
        const QRectF first = grid.squares.first().rectMm;
        for (int i = 0; i < grid.squares.size(); ++i) {
            const MaterialTestSquare &cell = grid.squares.at(i);
            // Squares are stored row by row: with 4 columns, row 1 column 2 sits at index 6.
            QCOMPARE(i, cell.row * powers.size() + cell.column);
            QCOMPARE(cell.power, powers.at(cell.column));
            QCOMPARE(cell.speed, speeds.at(cell.row));
            QCOMPARE(cell.rectMm.size(), QSizeF(s.squareMm, s.squareMm));
            // Each square is offset from the first by whole pitches, so no extra spacing creeps in
            // between cells.
            QCOMPARE(cell.rectMm.topLeft(), first.topLeft() + QPointF(cell.column * pitch, cell.row * pitch));
        }
        // The title, the number over each column and beside each row.
        QCOMPARE(grid.labels.size(), 1 + powers.size() + speeds.size());
        // Column labels follow the title in column order and are written by QString::number, so 34
        // reads as "34".
        for (int c = 0; c < powers.size(); ++c)
            QCOMPARE(grid.labels.at(1 + c).text, QString::number(powers.at(c)));
        for (int r = 0; r < speeds.size(); ++r)
            QCOMPARE(grid.labels.at(1 + powers.size() + r).text, QString::number(speeds.at(r)));
        // Everything lies within the size the grid claims.
        const QRectF whole(QPointF(0, 0), grid.sizeMm);
        // Only the last square is checked because it lies furthest right and down.
        QVERIFY(whole.contains(grid.squares.last().rectMm));
        // A strictly positive origin leaves room above and to the left of the squares.
        QVERIFY(first.left() > 0 && first.top() > 0);
    }

    void badSettingsAreRefused_data()
    {
        QTest::addColumn<MaterialTestSettings>("s");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QString>("told"); // a part of the message
        // Each row pairs invalid input with a fragment of the refusal message, so the check does
        // not depend on the full wording.
        QTest::newRow("power 0") << settings(0, 100, 5, 100, 10, 5) << Area << QStringLiteral("1% 到 100%");
        QTest::newRow("power above 100") << settings(10, 101, 5, 100, 10, 5) << Area << QStringLiteral("100%");
        QTest::newRow("speed not a number") << settings(10, 100, 5, qQNaN(), 10, 5) << Area << QStringLiteral("速度");
        QTest::newRow("speed 0") << settings(10, 100, 5, 100, 0, 5) << Area << QStringLiteral("速度");
        // Step counts must lie between 1 and 20.
        QTest::newRow("no steps") << settings(10, 100, 0, 100, 10, 5) << Area << QStringLiteral("1 到 20");
        QTest::newRow("too many steps") << settings(10, 100, 21, 100, 10, 5) << Area << QStringLiteral("1 到 20");
        // The range 10 to 12 holds only 3 whole percentages (10, 11, 12), so 4 steps are refused.
        QTest::newRow("more steps than whole percents")
            << settings(10, 12, 4, 100, 10, 5) << Area << QStringLiteral("3 个整数百分比");
        QTest::newRow("one value in two steps")
            << settings(10, 100, 5, 50, 50, 2) << Area << QStringLiteral("1 个整数百分比");
        // The seventh argument is the square size; 1 mm falls below the permitted range.
        QTest::newRow("square too small") << settings(10, 100, 5, 100, 10, 5, 1) << Area << QStringLiteral("2 到 100 mm");
        QTest::newRow("negative gap") << settings(10, 100, 5, 100, 10, 5, 5, -1) << Area << QStringLiteral("0 到 50 mm");
        // 20 columns of 10 mm with 2 mm gaps need 20 * 10 + 19 * 2 = 238 mm, more than 150 mm. The
        // message quotes the area with one decimal.
        QTest::newRow("larger than the work area")
            << settings(5, 100, 20, 100, 5, 20, 10, 2) << QSizeF(150, 150) << QStringLiteral("150.0 × 150.0 mm");
        QTest::newRow("no work area") << settings(10, 100, 5, 100, 10, 5) << QSizeF(0, 0) << QStringLiteral("0.0 × 0.0 mm");
    }

    void badSettingsAreRefused()
    {
        QFETCH(MaterialTestSettings, s);
        QFETCH(QSizeF, area);
        QFETCH(QString, told);
        const MaterialTestGrid grid = planMaterialTest(s, area);
        QVERIFY(!grid.ok);
        // A refused grid also holds no squares, so no partial test can be placed.
        QVERIFY(grid.squares.isEmpty());
        QVERIFY2(grid.message.contains(told), qPrintable(grid.message));
    }

    // Each square carries its own power and speed as the item panel writes
    // them, engraved filled or cut; labels are engraved gently.
    void elementsCarryEachSquaresParameters_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("fill") << false;
        QTest::newRow("cut") << true;
    }

    void elementsCarryEachSquaresParameters()
    {
        QFETCH(bool, cut);
        // 3 power steps by 2 speed steps give 6 squares of 8 mm with 3 mm gaps.
        MaterialTestSettings s = settings(20, 80, 3, 90, 30, 2, 8, 3);
        s.cut = cut;
        const MaterialTestGrid grid = planMaterialTest(s, Area);
        QVERIFY(grid.ok);
        // Elements are built in design units, so the area is scaled from millimetres first.
        const QSizeF areaUnits = Area * DesignUnitsPerMillimetre;
        const MaterialTestElements elements = materialTestElements(grid, areaUnits, QTransform());
        QCOMPARE(elements.group.tag, QStringLiteral("g"));
        QVERIFY(elements.group.names.isEmpty());
        // Children are the 6 squares, then the title, the 3 column labels and the 2 row labels.
        QCOMPARE(elements.children.size(), 6 + 1 + 3 + 2);

        QRectF squares;
        for (int i = 0; i < 6; ++i) {
            const MaterialTestElement &rect = elements.children.at(i);
            QCOMPARE(rect.tag, QStringLiteral("rect"));
            // Square children follow grid.squares order, and each one carries its own power and
            // speed.
            QCOMPARE(attribute(rect, NativeAttribute::ScanPower), QString::number(grid.squares.at(i).power));
            QCOMPARE(attribute(rect, NativeAttribute::ScanSpeed), QString::number(grid.squares.at(i).speed));
            QVERIFY(attribute(rect, "style").startsWith(cut ? QStringLiteral("fill:none;")
                                                            : QStringLiteral("fill:#80000000;")));
            // An 8 mm square spans 100 units, which puts 12.5 design units in each millimetre.
            QCOMPARE(rectOf(rect).size(), QSizeF(100, 100));
            squares |= rectOf(rect);
        }
        // The first square is column 0 at power 20; the last is column 2 at power 80 and row 1 at
        // speed 30.
        QCOMPARE(attribute(elements.children.at(0), NativeAttribute::ScanPower), QStringLiteral("20"));
        QCOMPARE(attribute(elements.children.at(5), NativeAttribute::ScanPower), QStringLiteral("80"));
        QCOMPARE(attribute(elements.children.at(5), NativeAttribute::ScanSpeed), QStringLiteral("30"));
        // 3 columns of 8 mm with 3 mm between them.
        QCOMPARE(squares.size(), QSizeF(30 * 12.5, 19 * 12.5));

        for (int i = 6; i < elements.children.size(); ++i) {
            const MaterialTestElement &label = elements.children.at(i);
            QCOMPARE(label.tag, QStringLiteral("text"));
            QVERIFY(!label.text.isEmpty());
            // Every label carries power 20 and speed 100, whichever column or row it names.
            QCOMPARE(attribute(label, NativeAttribute::ScanPower), QStringLiteral("20"));
            QCOMPARE(attribute(label, NativeAttribute::ScanSpeed), QStringLiteral("100"));
            QVERIFY(attribute(label, "style").contains(QStringLiteral("fill:#000000")));
            const QPointF at(attribute(label, "x").toDouble(), attribute(label, "y").toDouble());
            // Each label's anchor lies outside the union of the squares.
            QVERIFY(!squares.contains(at));
        }
        // The whole test stands in the middle of the work area.
        const QPointF middle = squares.bottomRight() - QPointF(grid.sizeMm.width(), grid.sizeMm.height()) * 6.25;
        // The tolerance absorbs rounding from the unit scaling.
        QVERIFY(std::abs(middle.x() - areaUnits.width() / 2) < 1e-6);
        QVERIFY(std::abs(middle.y() - areaUnits.height() / 2) < 1e-6);
    }

    // Into a group that is not at the work area's origin, the group takes
    // the way back.
    void groupTakesTheLayersTransform()
    {
        const MaterialTestGrid grid = planMaterialTest(settings(10, 20, 2, 10, 20, 2), Area);
        const MaterialTestElements elements =
            materialTestElements(grid, Area * DesignUnitsPerMillimetre, QTransform::fromTranslate(-50, 25));
        // The transform is written as an SVG matrix with six decimals, with the translation -50,
        // 25 as the last two values.
        QCOMPARE(attribute(elements.group, "transform"),
                 QStringLiteral("matrix(1.000000,0.000000,0.000000,1.000000,-50.000000,25.000000)"));
    }
};

// The generated moc file is included after this line because the Q_OBJECT class is defined in this
// .cpp file.
SCRIBO_TEST_GUI_MAIN(TestMaterialTest)
#include "test_materialtest.moc"
