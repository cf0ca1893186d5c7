#pragma once

#include "common/testenvironment.h"
#include "import/importresult.h"

#include <QFile>

namespace ImportFixtures {

inline QByteArray readData(const QString &name)
{
    QFile file(ScriboTest::dataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Bounding box and outline length of the elements that are no text.
struct Figures
{
    QRectF box;
    double length = 0;
};

inline Figures outlineFigures(const ImportResult &result)
{
    Figures f;
    for (const ImportedElement &e : result.elements) {
        if (e.text || e.path.isEmpty())
            continue;
        // Control points of curves can lie outside; the box of the curve itself.
        const QRectF r = e.path.boundingRect();
        f.box = f.box.isNull() ? r : f.box.united(r);
        f.length += outlineLength(e.path);
    }
    return f;
}

// Within `fraction` of the larger side of the expected box.
inline bool boxNear(const QRectF &got, const QRectF &want, double fraction)
{
    const double tolerance = std::max(want.width(), want.height()) * fraction;
    return std::abs(got.left() - want.left()) <= tolerance && std::abs(got.right() - want.right()) <= tolerance
        && std::abs(got.top() - want.top()) <= tolerance && std::abs(got.bottom() - want.bottom()) <= tolerance;
}

inline QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2) - (%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

} // namespace ImportFixtures
