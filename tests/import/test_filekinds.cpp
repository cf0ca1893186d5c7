/*
 * Checks that fileKindOf picks a file kind from the path's last suffix whatever its letter case,
 * and that the file dialog's picture patterns list both cases. Each data row pairs a path with the
 * kind it expects.
 */
#include "common/testenvironment.h"

#include "import/filekinds.h"

Q_DECLARE_METATYPE(FileKind)

class TestFileKinds : public QObject
{
    Q_OBJECT
private slots:
    void bySuffixInAnyCase_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FileKind>("kind");
        QTest::newRow("svg") << "/a/b/design.svg" << FileKind::Design;
        QTest::newRow("svgz upper") << "design.SVGZ" << FileKind::Design;
        QTest::newRow("dxf mixed") << "part.DxF" << FileKind::Dxf;
        QTest::newRow("plt") << "plot.plt" << FileKind::Plt;
        QTest::newRow("hpgl") << "plot.HPGL" << FileKind::Plt;
        QTest::newRow("jpg mixed") << "photo.JpG" << FileKind::Picture;
        QTest::newRow("tga") << "old.tga" << FileKind::Picture;
        QTest::newRow("tiff") << "scan.TIFF" << FileKind::Picture;
        // The suffix is read from the last path component only, so a folder named like a DXF file
        // still gives Unknown.
        QTest::newRow("dot in folder") << "/x.dxf/readme" << FileKind::Unknown;
        QTest::newRow("no suffix") << "Makefile" << FileKind::Unknown;
        QTest::newRow("text") << "notes.txt" << FileKind::Unknown;
        // A suffix must match exactly: tag is a near miss of tga and is not taken as a picture.
        QTest::newRow("tag is not tga") << "photo.tag" << FileKind::Unknown;
    }
    void bySuffixInAnyCase()
    {
        QFETCH(QString, path);
        QFETCH(FileKind, kind);
        QCOMPARE(fileKindOf(path), kind);
    }

    void dialogPatternsCoverBothCases()
    {
        const QString patterns = fileKindPatterns(FileKind::Picture);
        QVERIFY(patterns.contains(QStringLiteral("*.tga")));
        QVERIFY(patterns.contains(QStringLiteral("*.TGA")));
    }
};

SCRIBO_TEST_CORE_MAIN(TestFileKinds)
#include "test_filekinds.moc"
