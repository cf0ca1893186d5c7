/*
 * Tests how outlines are ordered for cutting: a plain list by nearest start, one tree level where
 * an outline may be reversed, nesting of outlines into a containment tree, and reading that tree
 * children first. NodeSet turns outlines into PathTreeNode objects, gives each a name and distinct
 * scan values, and renders results as names or as a braced tree so expectations can be written as
 * text. Seeded random outlines and the passes of concentricPasses are nested with both containment
 * checks, which must give the same trees, reading orders and outline directions.
 * OutlineContainment's quick verdict is compared with QPainterPath::contains whenever it decides.
 */
#include "common/testenvironment.h"
#include "gcode/outlinecontainment.h"
#include "gcode/pathgeometry.h"
#include "gcode/pathorder.h"
#include "gcode/polygonclip.h"
#include "pathfixtures.h"

#include <QHash>
#include <QRandomGenerator>

#include <cmath>
#include <memory>
#include <vector>

// Lets QPainterPath be used as a QTest data column type.
Q_DECLARE_METATYPE(QPainterPath)

using PathFixtures::describe;
using PathFixtures::pathFrom;

namespace {

// Splits a '|'-separated string into outlines; an empty string gives no outlines, while a blank
// part between bars gives one empty outline.
QList<QPainterPath> pathsFrom(const QString &outlines)
{
    QList<QPainterPath> paths;
    if (outlines.isEmpty())
        return paths;
    for (const QString &outline : outlines.split(QLatin1Char('|')))
        paths << pathFrom(outline.trimmed());
    return paths;
}

// Closed square from its top-left corner: for example (0, 0, 100) gives M0 0 L100 0 L100 100 L0
// 100 L0 0.
QString squareOutline(double left, double top, double size)
{
    return QStringLiteral("M%1 %2 L%3 %2 L%3 %4 L%1 %4 L%1 %2")
        .arg(left)
        .arg(top)
        .arg(left + size)
        .arg(top + size);
}

// Nodes made from outlines, named by their position ("0", "1", ...) unless
// names are given; owns them.
class NodeSet
{
public:
    // Node i gets scanPower 10+i, scanSpeed 20+i and motor errors 0.5+i and 0.25+i, so a test can
    // tell from the values which node a result came from; names must be empty or hold one name per
    // outline.
    explicit NodeSet(const QList<QPainterPath> &paths, const QStringList &names = {})
    {
        for (int i = 0; i < paths.size(); ++i) {
            auto node = std::make_unique<PathTreeNode>();
            node->path = paths.at(i);
            node->scanPower = 10 + i;
            node->scanSpeed = 20 + i;
            node->xMotorMovementError = 0.5 + i;
            node->yMotorMovementError = 0.25 + i;
            m_names.insert(node.get(), names.isEmpty() ? QString::number(i) : names.at(i));
            m_list.append(node.get());
            // The raw pointer is stored before ownership moves into m_owned; pointers stay valid
            // as long as the NodeSet lives.
            m_owned.push_back(std::move(node));
        }
    }

    const QList<PathTreeNode *> &list() const { return m_list; }
    PathTreeNode *at(int i) const { return m_list.at(i); }

    // Space-separated names; a node this set did not create shows as "?".
    QString names(const QList<PathTreeNode *> &nodes) const
    {
        QStringList parts;
        for (PathTreeNode *node : nodes)
            parts << m_names.value(node, QStringLiteral("?"));
        return parts.join(QLatin1Char(' '));
    }

    // "A{B{C}} D": every node with its children in braces.
    QString shape(const QList<PathTreeNode *> &nodes) const
    {
        QStringList parts;
        for (PathTreeNode *node : nodes) {
            QString part = m_names.value(node, QStringLiteral("?"));
            if (!node->children.isEmpty())
                part += QLatin1Char('{') + shape(node->children) + QLatin1Char('}');
            parts << part;
        }
        return parts.join(QLatin1Char(' '));
    }

private:
    // Owns every node; tests pass raw pointers from m_list to the functions under test.
    std::vector<std::unique_ptr<PathTreeNode>> m_owned;
    // Nodes in outline order, so at(i) is the node made from paths[i].
    QList<PathTreeNode *> m_list;
    // Name of each owned node, used to print results.
    QHash<const PathTreeNode *, QString> m_names;
};

// For each sorted outline, the index of the input outline with the same description, or -1; a
// reversed outline would show as -1, so plain ordering must never reverse.
QString orderOf(const QList<QPainterPath> &input, const QList<QPainterPath> &sorted)
{
    // Every input outline is distinct, so its description names it.
    QStringList positions;
    for (const QPainterPath &path : sorted) {
        int index = -1;
        for (int i = 0; i < input.size(); ++i) {
            if (describe(input.at(i)) == describe(path))
                index = i;
        }
        positions << QString::number(index);
    }
    return positions.join(QLatin1Char(' '));
}

// ---- random outlines for comparing the two containment checks ----

// A closed polygon whose corner k lies at angle 2πk/corners + turn, at
// radiusAt(k) from the centre.
template <typename RadiusAt>
QPainterPath polygonAround(QPointF centre, int corners, double turn, RadiusAt radiusAt)
{
    QPainterPath path;
    for (int k = 0; k < corners; ++k) {
        const double angle = 2 * M_PI * k / corners + turn;
        const double r = radiusAt(k);
        const QPointF p = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
        if (k == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    // Closing makes the last corner join the first, so containment sees a closed ring.
    path.closeSubpath();
    return path;
}

// 3 to 12 corners, each at 40% to 100% of the radius, so the polygon is usually not convex.
QPainterPath randomPolygon(QRandomGenerator &random, QPointF centre, double radius)
{
    const int corners = 3 + random.bounded(10);
    return polygonAround(centre, corners, 0,
                         [&](int) { return radius * (0.4 + 0.6 * random.generateDouble()); });
}

// A fixed seed produces the same outlines on every run. Cases 0 to 4 each have one chance in eight
// and a plain polygon takes the remaining three; since one pass can add several outlines, the list
// is trimmed to exactly count.
QList<QPainterPath> randomOutlines(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    QList<QPainterPath> paths;
    while (paths.size() < count) {
        const QPointF centre(random.bounded(1000.0), random.bounded(1000.0));
        const double radius = 5 + random.bounded(150.0);
        switch (random.bounded(8)) {
        case 0: { // a nest of rings around one centre
            const int depth = 2 + random.bounded(4);
            for (int k = 0; k < depth; ++k)
                paths << randomPolygon(random, centre, radius * (1.0 - 0.2 * k));
            break;
        }
        case 1: { // an ellipse with its curves, and something inside it
            QPainterPath ellipse;
            ellipse.addEllipse(centre, radius, radius * 0.6);
            paths << ellipse << randomPolygon(random, centre, radius * 0.3);
            break;
        }
        case 2: { // a shape with a hole in one outline
            QPainterPath ring = randomPolygon(random, centre, radius);
            // The small ellipse is a second subpath inside the same path, not a separate outline.
            ring.addEllipse(centre, radius * 0.1, radius * 0.1);
            paths << ring;
            break;
        }
        case 3: { // a lone point and an open line
            QPainterPath point(centre);
            QPainterPath line(centre);
            line.lineTo(centre + QPointF(radius * 0.2, 0));
            paths << point << line;
            break;
        }
        case 4: // the same square twice
            // Two identical squares exercise the rule that identical outlines never contain each
            // other.
            paths << pathFrom(squareOutline(centre.x(), centre.y(), radius))
                  << pathFrom(squareOutline(centre.x(), centre.y(), radius));
            break;
        default:
            paths << randomPolygon(random, centre, radius);
            break;
        }
    }
    return paths.mid(0, count);
}

// Orders the outlines with both containment checks: the trees, the reading
// orders and the direction of every outline must be the same. `contained`
// counts the outlines that ended up inside another.
void compareContainmentChecks(const QList<QPainterPath> &paths, int &contained)
{
    // Each check gets its own nodes, because sorting writes children into the nodes it is given.
    NodeSet fast(paths);
    NodeSet exact(paths);
    const QList<PathTreeNode *> fastRoots =
        sortThePathContainmentRelationshipList(fast.list(), ContainmentCheck::BoundingBoxFirst);
    const QList<PathTreeNode *> exactRoots =
        sortThePathContainmentRelationshipList(exact.list(), ContainmentCheck::ExactOnly);
    QCOMPARE(fast.shape(fastRoots), exact.shape(exactRoots));
    const QList<PathTreeNode *> fastReading = readPathTree(fastRoots);
    const QList<PathTreeNode *> exactReading = readPathTree(exactRoots);
    QCOMPARE(fast.names(fastReading), exact.names(exactReading));
    for (int i = 0; i < fastReading.size(); ++i)
        QCOMPARE(describe(fastReading.at(i)->path), describe(exactReading.at(i)->path));
    // Summing children over every node, not only the roots, counts outlines nested at any depth.
    contained = 0;
    for (PathTreeNode *node : fast.list())
        contained += node->children.size();
}

// A regular polygon of `corners` corners, closed: two of them have enough
// points for the quick containment test to compare their edges.
QPainterPath polygonRing(QPointF centre, double radius, int corners = 72, double turn = 0)
{
    return polygonAround(centre, corners, turn, [radius](int) { return radius; });
}

} // namespace

class TestPathOrder : public QObject
{
    Q_OBJECT

private slots:
    void plainOrdering_data()
    {
        QTest::addColumn<QString>("outlines");
        QTest::addColumn<QString>("order");

        QTest::newRow("empty list") << "" << "";
        QTest::newRow("one outline") << "M5 5 L6 6" << "0";
        // From the first outline's end (10, 0), start (12, 0) is 2 away and (30, 0) is 20, so
        // outline 2 comes second.
        QTest::newRow("nearest start next") << "M0 0 L10 0 | M30 0 L40 0 | M12 0 L20 0"
                                            << "0 2 1";
        // Outline 1 is taken as listed though its end (11, 0) lies nearer.
        QTest::newRow("never reversed") << "M0 0 L10 0 | M40 0 L11 0" << "0 1";
        // 5.7 comes first; 5.3 is not below the whole number 5 and loses.
        QTest::newRow("same unit: earlier wins") << "M0 0 L10 0 | M15.7 0 L16 0 | M10 5.3 L10 6"
                                                 << "0 1 2";
        QTest::newRow("same unit, other order") << "M0 0 L10 0 | M10 5.3 L10 6 | M15.7 0 L16 0"
                                                << "0 1 2";
        // From (10, 0), (17.2, 0) is 7.2 away and (10, 5.3) is 5.3, a whole unit nearer, so
        // outline 2 wins.
        QTest::newRow("a whole unit nearer wins") << "M0 0 L10 0 | M17.2 0 L18 0 | M10 5.3 L10 6"
                                                  << "0 2 1";
        // The corner takes a start that is lower on y alone.
        QTest::newRow("start corner on y alone") << "M0 100 L0 110 | M50 50 L60 50" << "1 0";
        QTest::newRow("start corner is not the list head") << "M40 40 L50 50 | M0 0 L1 1" << "1 0";
        QTest::newRow("no start below the corner: list head first")
            << "M2000000 2000000 L2000001 2000000 | M1500000 1500000 L1500001 1500000" << "0 1";
        // Beyond the initial bound of 10 000 000 nothing is a candidate.
        QTest::newRow("far outlines in list order")
            << "M0 0 L1 0 | M30000000 0 L30000001 0 | M20000000 0 L20000001 0" << "0 1 2";
        // An empty outline counts as starting at (0, 0).
        QTest::newRow("empty outline") << "M5 5 L6 6 | " << "1 0";
        // An undefined start never wins a distance comparison, so that outline is placed after all
        // others.
        QTest::newRow("undefined start comes last")
            << "M0 0 L1 0 | Mnan 0 L3 0 | M5 0 L6 0" << "0 2 1";
    }

    void plainOrdering()
    {
        QFETCH(QString, outlines);
        QFETCH(QString, order);
        const QList<QPainterPath> input = pathsFrom(outlines);
        const QList<QPainterPath> sorted = sortThePath(input);
        // No outline may be dropped or duplicated by plain ordering.
        QCOMPARE(sorted.size(), input.size());
        QCOMPARE(orderOf(input, sorted), order);
    }

    void treeLevelOrdering_data()
    {
        QTest::addColumn<QString>("outlines");
        QTest::addColumn<QString>("order");   // node names, "r" when reversed
        QTest::addColumn<QString>("reversed"); // the reversed outlines

        QTest::newRow("one node unchanged") << "M5 5 L6 6" << "0" << "";
        // From (10, 0) both ends of outline 1 are 5 away; on a tie it is reversed.
        QTest::newRow("equal distances reverse") << "M0 0 L10 0 | M10 5 L10 -5" << "0 1r"
                                                 << "M10 -5 L10 5";
        // From (10, 0) the end (12, 0) is 2 away and the start (20, 0) is 10, so outline 1 is
        // reversed; it then ends at (20, 0), and outline 2's start is 1 away.
        QTest::newRow("nearer end reverses, continues from the start")
            << "M0 0 L10 0 | M20 0 L12 0 | M21 0 L30 0" << "0 1r 2" << "M12 0 L20 0";
        // The end at 5.3 is not below the whole number 5 left by the start at 5.7.
        QTest::newRow("whole-unit rule on both ends")
            << "M0 0 L10 0 | M15.7 0 L16 0 | M20 0 L10 5.3" << "0 1 2" << "";
        // The tree level's bound is ten times the plain one.
        QTest::newRow("far but within the bound is nearest")
            << "M0 0 L1 0 | M90000000 0 L90000001 0 | M50000000 0 L50000001 0" << "0 2 1" << "";
        // An empty outline starts at (0, 0): here it is the start corner.
        QTest::newRow("empty outline first is kept") << "M5 5 L6 6 | " << "1 0" << "";
        // Here (-5, -5) is the start corner, so the empty outline is not first and is left out.
        QTest::newRow("empty outline later is dropped") << "M-5 -5 L6 6 | " << "0" << "";
        // An outline of only a move stays in the result.
        QTest::newRow("only a move is kept") << "M0 0 L10 0 | M20 0" << "0 1" << "";
        // After an outline ending in an undefined point nothing is near: the
        // next one is the first remaining, taken forward.
        QTest::newRow("undefined end") << "M0 0 L10 0 | M12 0 Lnan 0 | M40 0 L41 0 | M30 0 L31 0"
                                       << "0 1 2 3r" << "M31 0 L30 0";
    }

    void treeLevelOrdering()
    {
        QFETCH(QString, outlines);
        QFETCH(QString, order);
        QFETCH(QString, reversed);

        const QList<QPainterPath> paths = pathsFrom(outlines);
        NodeSet nodes(paths);
        // A child on the last node checks that sorting leaves children lists untouched.
        PathTreeNode *child = new PathTreeNode; // children travel with their node
        // The child is not part of the NodeSet, so the test owns it separately.
        std::unique_ptr<PathTreeNode> ownedChild(child);
        nodes.at(paths.size() - 1)->children = {child};

        const QList<PathTreeNode *> sorted = sortThePathTree(nodes.list());
        QStringList names;
        QStringList reversedOutlines;
        for (PathTreeNode *node : sorted) {
            const int index = nodes.list().indexOf(node);
            QVERIFY(index >= 0); // the caller's own nodes come back
            // An outline counts as reversed when its description no longer matches its input.
            const bool isReversed = describe(node->path) != describe(paths.at(index));
            names << QString::number(index) + (isReversed ? QStringLiteral("r") : QString());
            if (isReversed)
                reversedOutlines << describe(node->path);
            // Scan values must stay with their node, also when its outline is reversed.
            QCOMPARE(node->scanPower, 10.0 + index);
            QCOMPARE(node->scanSpeed, 20.0 + index);
            QCOMPARE(node->xMotorMovementError, 0.5 + index);
            QCOMPARE(node->yMotorMovementError, 0.25 + index);
        }
        QCOMPARE(names.join(QLatin1Char(' ')), order);
        QCOMPARE(reversedOutlines.join(QLatin1String(" | ")), reversed);
        // The child list survives even when its node is dropped from the result.
        QCOMPARE(nodes.at(paths.size() - 1)->children, QList<PathTreeNode *>{child});
    }

    void emptyAndNullLevels()
    {
        QVERIFY(sortThePathTree({}).isEmpty());
        QVERIFY(sortThePathContainmentRelationshipList({}).isEmpty());
        QVERIFY(readPathTree({}).isEmpty());

        NodeSet nodes(pathsFrom(QStringLiteral("M0 0 L1 0 | M5 0 L6 0")));
        // The null entry is skipped and the repeated node 0 appears once.
        const QList<PathTreeNode *> withNull{nodes.at(0), nullptr, nodes.at(1), nodes.at(0)};
        QCOMPARE(nodes.names(sortThePathTree(withNull)), QStringLiteral("0 1"));
        QCOMPARE(nodes.names(readPathTree(sortThePathContainmentRelationshipList(withNull))),
                 QStringLiteral("0 1"));
    }

    void containment_data()
    {
        QTest::addColumn<QString>("outlines");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("reading");

        // a spans 0 to 100, b 10 to 90, c 20 to 80; outside lies at x 200 to 250, clear of all
        // three.
        const QString a = squareOutline(0, 0, 100);
        const QString b = squareOutline(10, 10, 80);
        const QString c = squareOutline(20, 20, 60);
        const QString outside = squareOutline(200, 0, 50);
        const QString join = QStringLiteral(" | ");

        // Tree b in a; reading puts the inner outline before its container.
        QTest::newRow("ring: inner first") << a + join + b << "0{1}" << "1 0";
        QTest::newRow("ring listed inner first") << b + join + a << "1{0}" << "0 1";
        QTest::newRow("three nested, outer first") << a + join + b + join + c << "0{1{2}}"
                                                   << "2 1 0";
        QTest::newRow("three nested, inner first") << c + join + b + join + a << "2{1{0}}"
                                                   << "0 1 2";
        // Listed b, c, a: a (2) holds b (0), which holds c (1); reading goes innermost first.
        QTest::newRow("three nested, mixed") << b + join + c + join + a << "2{0{1}}" << "1 0 2";
        // Square 2 at (5, 5) comes before square 1 at (60, 60) within a, though listed later.
        QTest::newRow("siblings ordered from their own corner")
            << a + join + squareOutline(60, 60, 20) + join + squareOutline(5, 5, 20) + join
                + outside
            << "0{2 1} 3" << "2 1 0 3";
        // Partial overlap gives no containment either way.
        QTest::newRow("overlapping outlines stay apart")
            << a + join + squareOutline(50, 50, 100) << "0 1" << "0 1";
        QTest::newRow("identical outlines stay apart") << a + join + a << "0 1" << "0 1";
        // A single point inside a counts as contained.
        QTest::newRow("a lone point inside is cut first") << a + join + "M50 50" << "0{1}"
                                                          << "1 0";
        QTest::newRow("an undefined outline is never inside")
            << a + join + "M20 20 L30 nan L40 40" << "0 1" << "0 1";
        QTest::newRow("an undefined outline never contains")
            << "M-10 -10 L200 -10 L200 200 Lnan 200 L-10 -10" + join + b << "0 1" << "0 1";
        // The blank outline becomes an empty path and is left out of the tree.
        QTest::newRow("empty outline") << a + join + " " << "0" << "0";
        // The control points lie outside the square, the curve itself inside.
        QTest::newRow("curve with control points outside")
            << a + join + "M20 50 C20 110 80 110 80 50 L20 50" << "0{1}" << "1 0";
    }

    void containment()
    {
        QFETCH(QString, outlines);
        QFETCH(QString, tree);
        QFETCH(QString, reading);

        // Both checks must give the same tree and reading order for every row.
        for (ContainmentCheck check : {ContainmentCheck::BoundingBoxFirst, ContainmentCheck::ExactOnly}) {
            // Fresh nodes each pass, since the previous pass filled in children.
            NodeSet nodes(pathsFrom(outlines));
            const QList<PathTreeNode *> roots =
                sortThePathContainmentRelationshipList(nodes.list(), check);
            QCOMPARE(nodes.shape(roots), tree);
            QCOMPARE(nodes.names(readPathTree(roots)), reading);
        }
    }

    void deepNesting()
    {
        // Concentric squares, outermost first: one level per square.
        const int depth = 400;
        QList<QPainterPath> paths;
        // Square k spans k to 2·depth − k + 1, so square k+1 lies one unit inside it on every
        // side; for depth 400, square 0 spans 0 to 801 and square 1 spans 1 to 800.
        for (int k = 0; k < depth; ++k)
            paths << pathFrom(squareOutline(k, k, 2 * (depth - k) + 1));
        NodeSet nodes(paths);
        const QList<PathTreeNode *> roots = sortThePathContainmentRelationshipList(nodes.list());
        QCOMPARE(roots.size(), 1);
        int levels = 0;
        // Follows the first child down the single chain, counting one level per node.
        for (const PathTreeNode *node = roots.first(); node; ++levels)
            node = node->children.isEmpty() ? nullptr : node->children.first();
        QCOMPARE(levels, depth);
        const QList<PathTreeNode *> reading = readPathTree(roots);
        QCOMPARE(reading.size(), depth);
        // Children first means the innermost square (index depth − 1) comes first and the
        // outermost last.
        for (int k = 0; k < depth; ++k)
            QCOMPARE(reading.at(k), nodes.at(depth - 1 - k));
    }

    void boundingBoxCheckMatchesExactCheck_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 7u, 42u, 2024u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void boundingBoxCheckMatchesExactCheck()
    {
        QFETCH(quint32, seed);
        const QList<QPainterPath> paths = randomOutlines(seed, 300);
        int contained = 0;
        compareContainmentChecks(paths, contained);
        // The fixture must really nest: many outlines end up inside others.
        QVERIFY2(contained > 40, qPrintable(QString::number(contained)));
    }

    void quickContainmentDecidesAsQPainterPathDoes_data()
    {
        QTest::addColumn<QPainterPath>("outer");
        QTest::addColumn<QPainterPath>("inner");
        QTest::addColumn<int>("verdict");
        const QPointF c(100, 100);
        // A regular 72-corner ring of radius 50.
        const QPainterPath disc = polygonRing(c, 50);
        QPainterPath withHole = disc;
        // The inner radius-20 ring is a second subpath of the same path, forming the hole.
        withHole.addPath(polygonRing(c, 20));
        QPainterPath ellipse;
        ellipse.addEllipse(c, 10, 10);
        const auto inside = int(ContainmentVerdict::Inside);
        const auto outside = int(ContainmentVerdict::Outside);
        const auto undecided = int(ContainmentVerdict::Undecided);
        QTest::newRow("ring well inside") << disc << polygonRing(c, 30, 90) << inside;
        // The outer edges' midpoints lie at 50·cos(2.5°) ≈ 49.95, beyond 49.9, so every corner of
        // the inner ring is inside.
        QTest::newRow("ring a hair inside") << disc << polygonRing(c, 49.9) << inside;
        QTest::newRow("ring beside") << disc << polygonRing(c + QPointF(200, 0), 30) << outside;
        QTest::newRow("ring around") << disc << polygonRing(c, 80) << outside;
        QTest::newRow("ring in the hole") << withHole << polygonRing(c, 10) << outside;
        QTest::newRow("ring around the hole") << withHole << polygonRing(c, 30) << inside;
        // Identical rings touch everywhere; QPainterPath::contains says no, and the quick test
        // must agree.
        QTest::newRow("same ring (starts on the edge)") << disc << disc << outside;
        // The small ring's corner at angle π lands on the disc's corner at (50, 100).
        QTest::newRow("ring touching at a corner")
            << disc << polygonRing(c - QPointF(25, 0), 25) << undecided;
        QTest::newRow("ring within a billionth")
            << disc << polygonRing(c, 50 - 1e-9) << undecided;
        // Turned by π, the first corner is at (120, 100), inside, but the ring reaches x = 160,
        // beyond the disc's edge at 150.
        QTest::newRow("ring crossing out, starting inside")
            << disc << polygonRing(c + QPointF(40, 0), 20, 72, M_PI) << undecided;
        QTest::newRow("curves") << disc << ellipse << undecided;
        // A square has too few points for the quick edge comparison, so it is left undecided.
        QTest::newRow("rectangle") << disc << pathFrom(squareOutline(90, 90, 20)) << undecided;
    }

    void quickContainmentDecidesAsQPainterPathDoes()
    {
        QFETCH(QPainterPath, outer);
        QFETCH(QPainterPath, inner);
        QFETCH(int, verdict);
        // The quick test works on flattened outlines; the outer path is passed too.
        const FlatOutline flatOuter(outer);
        const FlatOutline flatInner(inner);
        const ContainmentVerdict got = OutlineContainment(outer, flatOuter).classify(flatInner);
        QCOMPARE(int(got), verdict);
        // Only a decided verdict is checked against QPainterPath::contains; undecided cases fall
        // to the exact check.
        if (got != ContainmentVerdict::Undecided)
            QCOMPARE(got == ContainmentVerdict::Inside, outer.contains(inner));
    }

    // The passes of an offset fill are many nested rings of many points: the
    // tree must come out as the exact test alone builds it.
    void offsetPassesNestAsTheExactTestNests_data()
    {
        QTest::addColumn<QPainterPath>("area");
        QTest::addColumn<double>("spacing");
        QPainterPath disc;
        disc.addEllipse(QPointF(50, 50), 20, 20);
        QPainterPath strip;
        strip.addRect(0, 0, 6, 3000);
        QPainterPath frame;
        frame.addRect(0, 0, 40, 20);
        frame.addRect(12, 5, 8, 8);
        QPainterPath twoDiscs = disc;
        twoDiscs.addEllipse(QPointF(85, 50), 18, 18);
        QTest::newRow("disc") << disc << 0.4;
        QTest::newRow("long strip") << strip << 0.1;
        QTest::newRow("frame with a hole") << frame << 0.5;
        QTest::newRow("two discs overlapping") << twoDiscs << 0.5;
    }

    void offsetPassesNestAsTheExactTestNests()
    {
        QFETCH(QPainterPath, area);
        QFETCH(double, spacing);
        const QList<QPainterPath> passes = concentricPasses(area, spacing, AreaFillRule::NonZero, 1 << 22);
        // At least 20 passes, so the tree has enough nested rings to compare the two checks
        // meaningfully.
        QVERIFY(passes.size() >= 20);
        int contained = 0;
        compareContainmentChecks(passes, contained);
    }

    void readingOrder()
    {
        NodeSet nodes(pathsFrom(QStringLiteral("M0 0 | M1 0 | M2 0 | M3 0 | M4 0")),
                      {QStringLiteral("R1"), QStringLiteral("C1"), QStringLiteral("C2"),
                       QStringLiteral("G1"), QStringLiteral("R2")});
        PathTreeNode *r1 = nodes.at(0);
        PathTreeNode *c1 = nodes.at(1);
        PathTreeNode *c2 = nodes.at(2);
        PathTreeNode *g1 = nodes.at(3);
        PathTreeNode *r2 = nodes.at(4);
        // Tree: R1 holds C1 and C2, C2 holds G1, and R2 stands alone.
        r1->children = {c1, c2};
        c2->children = {g1};
        // Children before parents, each child's subtree before the child: C1, then G1 before C2,
        // then R1, then R2.
        QCOMPARE(nodes.names(readPathTree({r1, r2})), QStringLiteral("C1 G1 C2 R1 R2"));
        // readPathTreeChild keeps the given order of the list, so C2's subtree comes first.
        QCOMPARE(nodes.names(readPathTreeChild({c2, c1})), QStringLiteral("G1 C2 C1"));

        // Hand-made trees may share or loop nodes: each is read once, no hang.
        g1->children = {c2, nullptr};
        r2->children = {c1};
        QCOMPARE(nodes.names(readPathTree({r1, r2})), QStringLiteral("C1 G1 C2 R1 R2"));
    }
};

SCRIBO_TEST_CORE_MAIN(TestPathOrder)
#include "test_pathorder.moc"
