#pragma once

// Pictures for tests, made on the spot: no fixture file, no dependency on
// which image plugins a machine has beyond PNG.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace ScriboTest {

// A PNG file's bytes: `width` x `height` pixels of one colour.
inline QByteArray solidPng(int width, int height, const QColor &colour = Qt::black)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace ScriboTest
