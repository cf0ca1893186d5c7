#pragma once

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QVector>

// What dxflib does not hand to the reader, picked up while the group pairs
// are checked: multilines (drawn as their lines), polyline widths, and every
// entity kind that is not drawn, so that none is left out unseen.
struct ScannedEntity
{
    // The block that holds it (as written), empty for the drawing itself.
    QByteArray block;
    QByteArray layer = "0";
    bool paperSpace = false;
    // What it is counted as when it is not drawn; empty when drawn.
    QString countedAs;
    // World coordinates, when drawn.
    QPainterPath path;
};

class DxfEntityScan
{
public:
    // Every group pair of the file in order, with the section it stands in.
    void pair(const QByteArray &section, int code, const QByteArray &value);
    // Call once after the last pair.
    void finish();

    QList<ScannedEntity> entities;

private:
    void endEntity();
    void multiline(int code, const QByteArray &value);

    QByteArray section;
    QByteArray kind;
    QByteArray block;
    ScannedEntity current;
    bool inEntity = false;
    bool wide = false;

    // The multiline being read.
    struct MlineVertex
    {
        QPointF point;
        QPointF miter;
        QVector<double> offsets; // one per line of the style
    };
    QVector<MlineVertex> mlineVertices;
    bool mlineClosed = false;
    bool mlineFirstParameter = false;
    double pendingX = 0;
};
