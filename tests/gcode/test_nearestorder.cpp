// The indexed nearest-outline search must give the scan's order exactly:
// jobs are compared byte for byte, and the scan's whole-unit rule decides
// between outlines at nearly the same distance.
#include "common/testenvironment.h"
#include "gcode/nearestorder.h"

#include <QRandomGenerator>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Outlines of one kind of layout, `count` of them, from `seed`.
std::vector<OutlineEnds> layout(const QString &kind, int count, quint32 seed)
{
    // Seeding makes each layout the same on every run, and both searches are given the identical
    // vector.
    QRandomGenerator random(seed);
    std::vector<OutlineEnds> outlines;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        QPointF start, end;
        if (kind == QLatin1String("whole units")) {
            // Small integer grid: many outlines at equal distances, many
            // sharing a point, many with equally far ends.
            start = QPointF(random.bounded(40), random.bounded(40));
            end = QPointF(random.bounded(40), random.bounded(40));
        } else if (kind == QLatin1String("reals")) {
            start = QPointF(random.bounded(1000.0), random.bounded(1000.0));
            // Each end lies within 10 units of its start on each axis.
            end = start + QPointF(random.bounded(20.0) - 10, random.bounded(20.0) - 10);
        } else if (kind == QLatin1String("one spot")) {
            start = QPointF(5, 5);
            // Every third outline is a single point at (5, 5); the rest end at x 5, 6 or 7, so
            // many ends coincide.
            end = i % 3 == 0 ? start : QPointF(5 + random.bounded(3), 5);
        } else if (kind == QLatin1String("closed outlines")) {
            start = QPointF(random.bounded(300.0), random.bounded(300.0));
            // Closed outlines end where they start, so reversing one changes nothing about its
            // position.
            end = start;
        } else { // "undefined and far"
            // Eight cases: five are unusual, and cases 5 to 7 fall to the default of ordinary
            // small values.
            switch (random.bounded(8)) {
            case 0:
                // A NaN on the start only; case 1 puts one on the end only.
                start = QPointF(nan, random.bounded(50.0));
                end = QPointF(random.bounded(50.0), 3);
                break;
            case 1:
                start = QPointF(random.bounded(50.0), random.bounded(50.0));
                end = QPointF(random.bounded(50.0), nan);
                break;
            case 2:
                start = QPointF(inf, 0);
                end = QPointF(1, 1);
                break;
            case 3: // beyond either bound
                start = QPointF(2e8 + random.bounded(1000.0), 0);
                end = QPointF(1e8 + random.bounded(1000.0), 0);
                break;
            case 4: // distances that overflow to infinity
                start = QPointF(1e200, -1e200);
                end = QPointF(-1e200, 1e200);
                break;
            default:
                start = QPointF(random.bounded(50.0), random.bounded(50.0));
                end = QPointF(random.bounded(50.0), random.bounded(50.0));
                break;
            }
        }
        outlines.push_back({start, end});
    }
    return outlines;
}

QString describe(const std::vector<NearestPick> &order)
{
    QStringList parts;
    for (const NearestPick &pick : order)
        parts << QString::number(pick.index) + (pick.reversed ? QStringLiteral("r") : QString());
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestNearestOrder : public QObject
{
    Q_OBJECT

private slots:
    void indexedSearchGivesTheScansOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("allowReversal");
        QTest::addColumn<qint64>("bound");
        // Each layout kind, with and without reversal, gets 1500 outlines; the bound is 100000000
        // with reversal and 10000000 without.
        for (const char *kind : {"whole units", "reals", "one spot", "closed outlines", "undefined and far"}) {
            for (bool reversal : {false, true}) {
                QTest::addRow("%s, %s", kind, reversal ? "either end" : "start only")
                    << kind << 1500 << reversal << qint64(reversal ? 100000000 : 10000000);
            }
        }
        // Edge rows: a single outline, two outlines, seven outlines, a bound of 1 and a bound of
        // 0.
        QTest::newRow("one outline") << "reals" << 1 << true << qint64(100000000);
        QTest::newRow("two outlines") << "whole units" << 2 << true << qint64(100000000);
        QTest::newRow("within one leaf") << "whole units" << 7 << true << qint64(100000000);
        QTest::newRow("bound of one unit") << "whole units" << 800 << true << qint64(1);
        QTest::newRow("no bound") << "reals" << 800 << false << qint64(0);
    }

    void indexedSearchGivesTheScansOrder()
    {
        QFETCH(QString, kind);
        QFETCH(int, count);
        QFETCH(bool, allowReversal);
        QFETCH(qint64, bound);
        for (quint32 seed : {1u, 2u, 3u}) {
            const std::vector<OutlineEnds> outlines = layout(kind, count, seed);
            // The starting outline is seed mod count: always 0 for one outline, and 1, 0, 1 across
            // the three seeds for two.
            const int first = int(seed) % count;
            const std::vector<NearestPick> scanned =
                orderByNearest(outlines, bound, allowReversal, first, NearestSearch::Scan);
            const std::vector<NearestPick> indexed =
                orderByNearest(outlines, bound, allowReversal, first, NearestSearch::Indexed);
            // The scan must return one pick per outline.
            QCOMPARE(int(scanned.size()), count);
            // The indexed search must match the scan pick for pick, including which ends are
            // reversed.
            QCOMPARE(describe(indexed), describe(scanned));
        }
    }

    void emptyList()
    {
        // Empty input gives an empty order; this call leaves the search method at its default.
        QVERIFY(orderByNearest({}, 100, true, 0).empty());
    }
};

SCRIBO_TEST_MAIN(TestNearestOrder)
#include "test_nearestorder.moc"
