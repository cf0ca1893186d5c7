/*
 * Exercises preparePicture, which turns raw picture bytes into a PreparedPicture carrying its
 * pixel size, the bytes to embed, their MIME type and an error text. It also exercises
 * pictureSizeInArea, which scales a pixel size into a work area. Sample files check that PNG bytes
 * pass through unchanged while other formats come back as PNG of the same size. A hand-built JPEG
 * checks that EXIF orientation is applied, and empty, foreign, truncated or oversized input must
 * fail with no data.
 */
#include "common/testenvironment.h"

#include "import/pictureimport.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

namespace {

// Encodes the image into memory with Qt's writer for the named format, so tests can build picture
// bytes without files.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A JPEG whose EXIF block says "turn a quarter clockwise to view" (orientation 6).
QByteArray jpegWithOrientation6(const QImage &image)
{
    QByteArray jpeg = encoded(image, "jpg");
    // APP1 "Exif" with a little-endian TIFF header and one IFD entry: 0x0112 = 6.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);                         // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12); // orientation, SHORT, 1, value 6
    tiff += QByteArray("\0\0\0\0", 4);                       // no next IFD
    QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment length counts its own two bytes plus the payload: 6 bytes of Exif header and
    // 26 of TIFF data make 32, so the length is 34, written high byte first.
    const int length = app1.size() + 2;
    QByteArray segment("\xff\xe1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += app1;
    // The first two bytes are the JPEG start-of-image marker; the EXIF segment goes right after
    // them, ahead of every segment the encoder wrote.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

class TestPictureImport : public QObject
{
    Q_OBJECT
private slots:
    void realPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("png with alpha") << "x-image__tux.png" << QSize(386, 395);
        QTest::newRow("one pixel") << "pngsuite__s01n3p01.png" << QSize(1, 1);
        QTest::newRow("gif") << "go-image__video-001.gif" << QSize(150, 103);
        QTest::newRow("bmp top-down") << "x-image__yellow_rose-small.bmp" << QSize(16, 12);
        QTest::newRow("16-bit tiff") << "x-image__video-001-16bit.tiff" << QSize(150, 103);
    }
    void realPictures()
    {
        QFETCH(QString, file);
        QFETCH(QSize, pixels);
        QFile in(ScriboTest::dataPath(file));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const PreparedPicture picture = preparePicture(bytes);
        QVERIFY2(picture.ok(), qPrintable(picture.error));
        QCOMPARE(picture.pixels, pixels);
        const QImage embedded = QImage::fromData(picture.data);
        QCOMPARE(embedded.size(), pixels);
        // PNG keeps its own bytes; the others become PNG.
        if (file.endsWith(QLatin1String(".png")))
            QCOMPARE(picture.data, bytes);
        else
            QCOMPARE(picture.mimeType, QByteArray("image/png"));
    }

    void exifOrientationIsApplied()
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        const PreparedPicture picture = preparePicture(jpegWithOrientation6(image));
        QVERIFY2(picture.ok(), qPrintable(picture.error));
        // A 40 x 20 image turned a quarter comes out 20 wide and 40 tall, so the swapped size
        // shows the orientation was read.
        QCOMPARE(picture.pixels, QSize(20, 40));
        // Embedded upright: whoever decodes it later needs no EXIF reader.
        QCOMPARE(QImage::fromData(picture.data).size(), QSize(20, 40));
        QCOMPARE(picture.mimeType, QByteArray("image/png"));
    }

    void refusedBeforeDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("hello, this is text");
        QByteArray truncated = encoded(QImage(50, 50, QImage::Format_RGB32), "png");
        truncated.truncate(truncated.size() / 2);
        QTest::newRow("truncated png") << truncated;
        // A PNG header declaring 16 000 x 16 000 pixels and nothing else.
        QByteArray huge = encoded(QImage(1, 1, QImage::Format_RGB32), "png");
        // PNG width and height sit at bytes 16 to 23, after the 8-byte signature and the IHDR
        // chunk's length and type, each as a big-endian 32-bit value; 0x3e80 is 16000.
        const char size[8] = {0, 0, 0x3e, (char)0x80, 0, 0, 0x3e, (char)0x80};
        huge.replace(16, 8, QByteArray(size, 8));
        QTest::newRow("16000 x 16000 png") << huge;
    }
    void refusedBeforeDecoding()
    {
        QFETCH(QByteArray, bytes);
        const PreparedPicture picture = preparePicture(bytes);
        QVERIFY(!picture.ok());
        QVERIFY(picture.data.isEmpty());
    }

    void largePicturesFitTheWorkArea_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSizeF>("placed");
        QTest::newRow("fits") << QSize(640, 480) << QSizeF(640, 480);
        // The area is 1875 by 1875: a width of 3750 needs a factor of 0.5, giving 1875 by 50; a
        // height of 7500 needs 0.25, giving 25 by 1875.
        QTest::newRow("too wide") << QSize(3750, 100) << QSizeF(1875, 50);
        QTest::newRow("too tall") << QSize(100, 7500) << QSizeF(25, 1875);
    }
    void largePicturesFitTheWorkArea()
    {
        QFETCH(QSize, pixels);
        QFETCH(QSizeF, placed);
        QCOMPARE(pictureSizeInArea(pixels, 1875, 1875), placed);
    }
};

SCRIBO_TEST_MAIN_IMPL(QGuiApplication, TestPictureImport)
#include "test_pictureimport.moc"
