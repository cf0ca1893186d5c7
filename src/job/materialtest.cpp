/*
 * Plans a material test in millimetres, then turns the plan into element descriptions for the
 * design. planMaterialTest checks every setting and the size against the work area, then lays out
 * the squares and labels. A refused grid carries only a message, with ok false.
 * materialTestElements takes the grid's plan, scales it to design units, centres it in the work
 * area and wraps it in a group that carries the layer transform.
 */
#include "job/materialtest.h"

#include "document/designrules.h"
#include "document/nativeattributes.h"

#include <QCoreApplication>

#include <cmath>

namespace {

namespace L = MaterialTestLimits;

QString testText(const char *source)
{
    return QCoreApplication::translate("MaterialTest", source);
}

MaterialTestGrid refused(const QString &message)
{
    MaterialTestGrid grid;
    grid.message = message;
    return grid;
}

bool inRange(double v, double low, double high)
{
    return std::isfinite(v) && v >= low && v <= high;
}

// The value of step i of n between from and to, to the nearest whole
// percentage; one step is `from` alone.
double stepValue(double from, double to, int i, int n)
{
    // With one step, the column or row tests `from` alone, and `to` is ignored.
    if (n <= 1)
        return std::round(from);
    // Example: from 10 to 100 in 10 steps, step 3 is 10 + 90·3/9 = 40. From 10 to 20 in 4 steps,
    // step 1 is 13.33, which rounds to 13.
    return std::round(from + (to - from) * i / (n - 1));
}

// Why the range cannot be used, or empty. `what` names it for the user.
QString rangeProblem(double from, double to, int steps, const QString &what)
{
    // inRange also rejects NaN and infinity, so a non-number fails here.
    if (!inRange(from, L::MinPercent, L::MaxPercent) || !inRange(to, L::MinPercent, L::MaxPercent))
        return testText(QT_TRANSLATE_NOOP("MaterialTest", "%1必须在 %2% 到 %3% 之间"))
            .arg(what)
            .arg(L::MinPercent)
            .arg(L::MaxPercent);
    if (steps < 1 || steps > L::MaxSteps)
        return testText(QT_TRANSLATE_NOOP("MaterialTest", "%1的步数必须在 1 到 %2 之间")).arg(what).arg(L::MaxSteps);
    // Two squares with the same value would test nothing twice.
    const double distinct = std::abs(std::round(to) - std::round(from)) + 1;
    // Example: from 10 % to 12 % holds 3 whole percentages, so 4 steps are refused. A single step
    // always passes, because it uses `from` alone.
    if (steps > 1 && steps > distinct)
        return testText(QT_TRANSLATE_NOOP("MaterialTest", "%1从 %2% 到 %3% 只有 %4 个整数百分比，步数 %5 太多"))
            .arg(what)
            .arg(std::round(from))
            .arg(std::round(to))
            .arg(distinct)
            .arg(steps);
    return QString();
}

QString number(double v)
{
    // Six fixed decimals keep coordinates free of exponent notation.
    return QString::number(v, 'f', 6);
}

QString percent(double v)
{
    // With 'g', whole percentages print without decimals, so 40 gives "40", as the labels and
    // attributes need.
    return QString::number(v, 'g', 10);
}

const char SquareOutline[] = "stroke:#000000;stroke-width:0.264583";

} // namespace

MaterialTestGrid planMaterialTest(const MaterialTestSettings &s, QSizeF workAreaMm)
{
    const QString power = testText(QT_TRANSLATE_NOOP("MaterialTest", "功率"));
    const QString speed = testText(QT_TRANSLATE_NOOP("MaterialTest", "速度"));
    // Speed is checked only when power passed, so the user sees one problem at a time.
    QString problem = rangeProblem(s.powerFrom, s.powerTo, s.powerSteps, power);
    if (problem.isEmpty())
        problem = rangeProblem(s.speedFrom, s.speedTo, s.speedSteps, speed);
    if (!problem.isEmpty())
        return refused(problem);
    if (!inRange(s.squareMm, L::MinSquareMm, L::MaxSquareMm))
        return refused(testText(QT_TRANSLATE_NOOP("MaterialTest", "方块边长必须在 %1 到 %2 mm 之间"))
                           .arg(L::MinSquareMm)
                           .arg(L::MaxSquareMm));
    if (!inRange(s.gapMm, 0, L::MaxGapMm))
        return refused(testText(QT_TRANSLATE_NOOP("MaterialTest", "间距必须在 0 到 %1 mm 之间")).arg(L::MaxGapMm));

    // Labels scale with the squares so that a number of three digits stays
    // within its column (2.4 font sizes wide), and are never larger than 4 mm.
    const double square = s.squareMm;
    const double gap = s.gapMm;
    // Example: 5 mm squares give 1.75 mm text, and 20 mm squares would give 7 mm, which is capped
    // at 4.
    const double font = std::min(0.35 * square, 4.0);
    const double pitch = square + gap;
    const double rowLabelWidth = 2.6 * font;
    // The squares start after the row-label column, separated from it by the gap or half a font
    // size, whichever is larger.
    const double left = rowLabelWidth + std::max(gap, 0.5 * font);
    // The title takes one line of 1.6 font sizes, and the column numbers take a second line before
    // the first row.
    const double headerTop = 1.6 * font;
    const double top = headerTop + 1.6 * font;
    const int columns = s.powerSteps;
    const int rows = s.speedSteps;

    MaterialTestGrid grid;
    grid.cut = s.cut;
    // The last gap in each direction is not counted. With the defaults (5 mm squares, 2 mm gap, 10
    // × 10 steps), left is 6.55 and top is 5.6, so the grid is 74.55 × 73.6 mm.
    grid.sizeMm = QSizeF(left + columns * pitch - gap, top + rows * pitch - gap);
    // An invalid work area size refuses every grid. The 1e-9 tolerance keeps a grid that exactly
    // fills the work area from failing on rounding.
    if (!workAreaMm.isValid() || grid.sizeMm.width() > workAreaMm.width() + 1e-9
        || grid.sizeMm.height() > workAreaMm.height() + 1e-9)
        return refused(testText(QT_TRANSLATE_NOOP("MaterialTest",
                                                  "测试图 %1 × %2 mm 大于工作区 %3 × %4 mm；请减少步数、方块边长或间距"))
                           .arg(grid.sizeMm.width(), 0, 'f', 1)
                           .arg(grid.sizeMm.height(), 0, 'f', 1)
                           .arg(workAreaMm.width(), 0, 'f', 1)
                           .arg(workAreaMm.height(), 0, 'f', 1));

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            MaterialTestSquare cell;
            cell.row = r;
            cell.column = c;
            // The squares use the same stepValue as the labels below, so each number matches its
            // column or row.
            cell.power = stepValue(s.powerFrom, s.powerTo, c, columns);
            cell.speed = stepValue(s.speedFrom, s.speedTo, r, rows);
            cell.rectMm = QRectF(left + c * pitch, top + r * pitch, square, square);
            grid.squares.append(cell);
        }
    }

    // The title says which way each quantity runs; numbers alone label the
    // columns and rows.
    grid.labels.append({testText(QT_TRANSLATE_NOOP("MaterialTest", "列：功率 %，行：速度 %")), QPointF(0, 0), font});
    // As the canvas draws them, a digit is about 0.8 of the font size wide
    // and 1.5 font sizes hold a line: numbers are centred on their column or row.
    for (int c = 0; c < columns; ++c) {
        const QString text = percent(stepValue(s.powerFrom, s.powerTo, c, columns));
        // Example: "40" at 1.75 mm is about 2.8 mm wide, so in a 5 mm square it starts 1.1 mm in.
        const double width = 0.8 * font * text.size();
        grid.labels.append({text, QPointF(left + c * pitch + (square - width) / 2, headerTop), font});
    }
    for (int r = 0; r < rows; ++r) {
        const QString text = percent(stepValue(s.speedFrom, s.speedTo, r, rows));
        // Row numbers stand at the left edge, centred on their row's height.
        grid.labels.append({text, QPointF(0, top + r * pitch + (square - 1.5 * font) / 2), font});
    }
    // ok is set only here, after every check has passed.
    grid.ok = true;
    return grid;
}

MaterialTestElements materialTestElements(const MaterialTestGrid &grid, QSizeF workAreaUnits,
                                          const QTransform &toLayer)
{
    MaterialTestElements out;
    out.group.tag = QStringLiteral("g");
    // The transform is written only when it does something, in SVG matrix order (a, b, c, d, e,
    // f).
    if (!toLayer.isIdentity()) {
        out.group.names << QStringLiteral("transform");
        out.group.values << QStringLiteral("matrix(%1,%2,%3,%4,%5,%6)")
                                .arg(number(toLayer.m11()), number(toLayer.m12()), number(toLayer.m21()),
                                     number(toLayer.m22()), number(toLayer.dx()), number(toLayer.dy()));
    }
    // A refused grid still yields the bare group, with no children.
    if (!grid.ok)
        return out;
    const double k = DesignUnitsPerMillimetre;
    // The grid is centred: half of the work area left over after the grid's size, in design units,
    // goes on each side.
    const QPointF origin((workAreaUnits.width() - grid.sizeMm.width() * k) / 2,
                         (workAreaUnits.height() - grid.sizeMm.height() * k) / 2);
    // Cut squares are outlines only. Engraved squares get the half-alpha black fill that marks a
    // fill to be engraved solid.
    const QString style = (grid.cut ? QStringLiteral("fill:none;") : QStringLiteral("fill:#80000000;"))
        + QLatin1String(SquareOutline);
    for (const MaterialTestSquare &cell : grid.squares) {
        // Millimetres become design units, offset by the centring origin.
        const QRectF r(origin + cell.rectMm.topLeft() * k, cell.rectMm.size() * k);
        out.children.append({QStringLiteral("rect"),
                             {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                              QStringLiteral("height"), QStringLiteral("style"),
                              QLatin1String(NativeAttribute::ScanPower), QLatin1String(NativeAttribute::ScanSpeed)},
                             {number(r.x()), number(r.y()), number(r.width()), number(r.height()), style,
                              percent(cell.power), percent(cell.speed)},
                             QString()});
    }
    for (const MaterialTestLabel &label : grid.labels) {
        const QPointF p = origin + label.topLeftMm * k;
        const double size = label.fontSizeMm * k;
        // Each label is a text element whose font size, word spacing (0.08 of the size) and zero
        // line spacing are in design units. Labels burn at the fixed gentle label power and speed,
        // not at any square's values.
        out.children.append(
            {QStringLiteral("text"),
             {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("style"),
              QLatin1String(NativeAttribute::WordSpacing), QLatin1String(NativeAttribute::LineSpacing),
              QLatin1String(NativeAttribute::ScanPower), QLatin1String(NativeAttribute::ScanSpeed)},
             {number(p.x()), number(p.y()),
              QStringLiteral("font-size:%1px;font-family:sans-serif;fill:#000000;stroke:none").arg(number(size)),
              number(0.08 * size), QStringLiteral("0"), percent(MaterialTestLimits::LabelPower),
              percent(MaterialTestLimits::LabelSpeed)},
             label.text});
    }
    return out;
}
