/*
 * Checks that the canvas draws image items the way they will burn. Each test writes an SVG with
 * one embedded PNG image and an image-mode attribute into a temporary directory and opens it in a
 * shown MainWindow. It then renders part of the scene off screen and collects the grey levels
 * drawn. Dithering modes must draw only black and white, while grey modes must draw many levels.
 * The "show original" switch is a static flag on GraphicsImageItem that brings back the source
 * picture; cleanup clears it, because it outlives each window. The photo tests also compare the
 * mean grey of the burned and original renderings.
 */
#include "app/mainwindow.h"
#include "canvas/designview.h"
#include "canvas/graphicsimageitem.h"
#include "canvas/scene.h"
#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "common/testenvironment.h"
#include "canvas/svgview.h"
#include "panels/itemproperty.h"
#include "resources/scriboresources.h"
#include "scripteddialogs.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPainter>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace ON = ObjectNames::Panel;

namespace {

// A 24 x 24 grey picture: a diagonal ramp from black to white.
QString rampDataUri()
{
    // Each pixel is (x + y) * 255 / 46 with x + y from 0 to 46. That gives 0 at the top left and
    // 255 at the bottom right, and 23 gives 127 in integer arithmetic, so the picture holds many
    // distinct levels.
    QImage ramp(24, 24, QImage::Format_Grayscale8);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x)
            ramp.setPixel(x, y, qRgb((x + y) * 255 / 46, (x + y) * 255 / 46, (x + y) * 255 / 46));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ramp.save(&buffer, "png");
    // The PNG bytes are embedded as base64, so the design needs no file beside it.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The image is 600 x 600 units at (100, 100). extra is pasted into the element unescaped, so it
// must be whole attributes.
QByteArray pictureDesign(const QString &mode, const QString &extra = QString())
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          "xmlns:lumacraft='http://www.lumacraft.net/scribo' width='1875' height='1875'>"
                          "<image x='100' y='100' width='600' height='600' lumacraft:image='%1' "
                          "lumacraft:scanAccuracy='0.5' %2 xlink:href='%3'/></svg>")
        .arg(mode, extra, rampDataUri())
        .toUtf8();
}

// The distinct grey levels the canvas draws inside the picture (the inner
// part, away from the selection frame and handles).
QSet<int> levelsOnCanvas(Scene *scene)
{
    QImage image(200, 200, QImage::Format_RGB32);
    // Red is never one of the greys drawn. A pixel left uncovered adds red's grey to the set,
    // which fails the two-level comparison.
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        // The source (200, 200)–(600, 600) is the middle of the 100–700 picture, scaled to half
        // size into 200 x 200 pixels.
        scene->render(&painter, QRectF(0, 0, 200, 200), QRectF(200, 200, 400, 400));
    }
    QSet<int> levels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            levels.insert(qGray(image.pixel(x, y)));
    }
    return levels;
}

// The photo fixture as a PNG data address.
QString photoDataUri()
{
    const QImage photo(ScriboTest::dataPath(QStringLiteral("go-image__video-001.gif")));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Converting to 8-bit grey first makes the original a grey picture like the ramp.
    photo.convertToFormat(QImage::Format_Grayscale8).save(&buffer, "png");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The photo (150 x 103 pixels) at 48 x 33 mm, prepared at a 0.1 mm line spacing.
QByteArray photoDesign(const QString &mode)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          "xmlns:lumacraft='http://www.lumacraft.net/scribo' width='1875' height='1875'>"
                          "<image x='100' y='100' width='600' height='412' lumacraft:image='%1' "
                          "lumacraft:scanAccuracy='0.1' xlink:href='%2'/></svg>")
        .arg(mode, photoDataUri())
        .toUtf8();
}

// The mean grey the canvas draws over the photo, and its distinct levels.
double meanGreyOnCanvas(Scene *scene, QSet<int> *levels)
{
    // Source and target are both 600 x 412 and cover exactly the picture at 1:1, so every pixel
    // counted is picture.
    QImage image(600, 412, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        scene->render(&painter, QRectF(0, 0, 600, 412), QRectF(100, 100, 600, 412));
    }
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            sum += qGray(image.pixel(x, y));
            levels->insert(qGray(image.pixel(x, y)));
        }
    }
    // The mean is taken over 600 * 412 = 247200 pixels, in grey levels from 0 to 255.
    return sum / (image.width() * image.height());
}

} // namespace

class TestPictureCanvas : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QTemporaryDir> dir;

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        file.write(content);
        return path;
    }

    // With SCRIBO_SHOT_DIR set, the window is kept as a PNG there for a person to look at.
    void keepShot(const QString &name)
    {
        const QString shots = qEnvironmentVariable("SCRIBO_SHOT_DIR");
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        QCoreApplication::processEvents();
        window->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // The design view alone, the same way.
    void keepViewShot(const QString &name)
    {
        const QString shots = qEnvironmentVariable("SCRIBO_SHOT_DIR");
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        // Without the console below, the view shows the picture large.
        if (QWidget *console = window->findChild<QWidget *>(QLatin1String(ObjectNames::Window::ConsoleDock)))
            console->hide();
        QCoreApplication::processEvents();
        window->zoomFit();
        QCoreApplication::processEvents();
        window->designView()->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void initTestCase() { initScriboResources(); }

    void init()
    {
        QSettings(QString::fromLatin1(SettingsIndex::Organisation), QString::fromLatin1(SettingsIndex::Application))
            .clear();
        dir = std::make_unique<QTemporaryDir>();
        window = std::make_unique<MainWindow>();
        window->setDialogs(std::make_unique<ScriptedDialogs>());
        // The window is shown at a fixed size, so the item panel's group boxes can become visible
        // and the isVisible checks mean something.
        window->resize(1250, 800);
        window->show();
    }

    void cleanup()
    {
        // The flag is static and survives the window, so a test that left it on would change what
        // later tests render.
        GraphicsImageItem::showOriginal = false;
        window.reset();
        dir.reset();
    }

    void canvasShowsThePictureAsItBurns_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("twoLevels"); // only black and white burn
        QTest::newRow("grey") << "gray" << QString() << false;
        QTest::newRow("grey, toned") << "gray"
                                     << "lumacraft:imageNegative='1' lumacraft:imageGamma='2' "
                                        "lumacraft:imageMinPower='20' lumacraft:imageMaxPower='80'"
                                     << false;
        QTest::newRow("threshold") << "bw" << QString() << true;
        QTest::newRow("halftone") << "halftone" << QString() << true;
        // All of these dithering modes must reduce the ramp to pure black and white.
        for (const char *mode : {"floyd", "jarvis", "stucki", "atkinson", "sierra", "bayer"})
            QTest::newRow(mode) << mode << QString() << true;
    }

    void canvasShowsThePictureAsItBurns()
    {
        QFETCH(QString, mode);
        QFETCH(QString, extra);
        QFETCH(bool, twoLevels);
        QVERIFY(window->openFiles({writeFile(QStringLiteral("picture.svg"), pictureDesign(mode, extra))}));
        Scene *scene = qobject_cast<Scene *>(window->designView()->scene());
        QVERIFY(scene);
        scene->selectAll();
        // Selecting the item fills the item panel. The image group appears only after events run,
        // so the check polls.
        QTRY_VERIFY(window->itemPanel()->findChild<QGroupBox *>(QLatin1String(ON::ImageGroup))->isVisible());

        const QSet<int> burned = levelsOnCanvas(scene);
        if (twoLevels)
            QCOMPARE(burned, (QSet<int>{0, 255}));
        else
            QVERIFY2(burned.size() > 10, qPrintable(QString::number(burned.size())));
        keepShot(QStringLiteral("canvas-%1%2").arg(mode, extra.isEmpty() ? QString() : QStringLiteral("-toned")));

        // The switch shows the picture as it was inserted: the whole ramp.
        auto *original = window->itemPanel()->findChild<QCheckBox *>(QLatin1String(ON::ImageOriginalBox));
        QVERIFY(original);
        // Checking the box writes through to the static flag rather than to the item.
        original->setChecked(true);
        QVERIFY(GraphicsImageItem::showOriginal);
        QVERIFY(levelsOnCanvas(scene).size() > 10);
        if (mode == QLatin1String("floyd")) {
            keepShot(QStringLiteral("canvas-floyd-original"));
            const QString shots = qEnvironmentVariable("SCRIBO_SHOT_DIR");
            if (!shots.isEmpty())
                window->itemPanel()->grab().save(shots + QStringLiteral("/item-panel.png"));
        }
        original->setChecked(false);
        // Turning the switch off must give back exactly the levels drawn before, so the burned
        // rendering is unchanged.
        QCOMPARE(levelsOnCanvas(scene), burned);
    }

    // A photo drawn in burn dots keeps its tone: the share of dark dots
    // follows the grey, so the mean grey stays near the original's.
    void photoKeepsItsToneInBurnDots_data()
    {
        QTest::addColumn<QString>("mode");
        for (const char *mode : {"halftone", "floyd", "jarvis", "stucki", "atkinson", "sierra", "bayer"})
            QTest::newRow(mode) << mode;
    }

    void photoKeepsItsToneInBurnDots()
    {
        QFETCH(QString, mode);
        QVERIFY(window->openFiles({writeFile(QStringLiteral("photo.svg"), photoDesign(mode))}));
        Scene *scene = qobject_cast<Scene *>(window->designView()->scene());
        QVERIFY(scene);
        window->zoomFit();
        QSet<int> burnedLevels;
        const double burned = meanGreyOnCanvas(scene, &burnedLevels);
        // Every mode listed has to draw the photo in pure black and white.
        QCOMPARE(burnedLevels, (QSet<int>{0, 255}));
        keepViewShot(QStringLiteral("photo-%1").arg(mode));

        window->showOriginalPictures(true);
        QSet<int> originalLevels;
        const double original = meanGreyOnCanvas(scene, &originalLevels);
        // The grey photo source must show far more than two levels, or the tone comparison would
        // say little.
        QVERIFY(originalLevels.size() > 50);
        if (mode == QLatin1String("floyd"))
            keepViewShot(QStringLiteral("photo-original"));
        // The original view is switched off again before the checks, so a failure does not leave
        // it on.
        window->showOriginalPictures(false);
        qInfo().noquote() << mode << "mean grey: burned" << burned << "original" << original;
        // The dot pattern has to stay within 10 grey levels of the source's mean.
        QVERIFY2(std::abs(burned - original) < 10,
                 qPrintable(QStringLiteral("mean grey %1 burned, %2 original").arg(burned).arg(original)));
    }

    // Threshold and grey show the photo too (for a person to compare).
    void photoInOtherModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("bw") << "bw";
        QTest::newRow("gray") << "gray";
    }

    void photoInOtherModes()
    {
        QFETCH(QString, mode);
        QVERIFY(window->openFiles({writeFile(QStringLiteral("photo.svg"), photoDesign(mode))}));
        Scene *scene = qobject_cast<Scene *>(window->designView()->scene());
        window->zoomFit();
        QSet<int> levels;
        meanGreyOnCanvas(scene, &levels);
        // Only "gray" may draw more than two levels; "bw" must stay at two or fewer.
        QCOMPARE(levels.size() > 2, mode == QLatin1String("gray"));
        keepViewShot(QStringLiteral("photo-%1").arg(mode));
    }

    void modeChangeRedrawsAndUndoes()
    {
        QVERIFY(window->openFiles({writeFile(QStringLiteral("picture.svg"), pictureDesign(QStringLiteral("gray")))}));
        Scene *scene = qobject_cast<Scene *>(window->designView()->scene());
        scene->selectAll();
        QVERIFY(levelsOnCanvas(scene).size() > 10);
        // The change applies to the selected item. Switching from grey to "stucki" must redraw at
        // once in two levels.
        window->setSceneItemProperty({QStringLiteral("lumacraft:image")}, {QStringLiteral("stucki")});
        QCOMPARE(levelsOnCanvas(scene), (QSet<int>{0, 255}));
        // Undo through the view's model brings back the grey rendering.
        window->svgView()->undo();
        QVERIFY(levelsOnCanvas(scene).size() > 10);
    }
};

SCRIBO_TEST_MAIN(TestPictureCanvas)
#include "test_picturecanvas.moc"
