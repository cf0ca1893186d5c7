// Every input a fuzzer once broke the program with is kept in
// tests/data/regressions/<target>/ and run through the same entry again.
#include "common/testenvironment.h"
#include "fuzzentries.h"

#include <QDir>
#include <QFile>

class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        int argc = 0;
        char **argv = nullptr;
        FuzzEntry::setUpProcess(&argc, &argv, false);
    }

    // A folder that names no target would silently replay nothing.
    void everyFolderNamesATarget()
    {
        const QDir root(ScriboTest::dataPath(QStringLiteral("regressions")));
        const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(!folders.isEmpty());
        for (const QString &folder : folders)
            QVERIFY2(FuzzEntry::find(folder), qPrintable(folder));
    }

    void replay_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        const QDir root(ScriboTest::dataPath(QStringLiteral("regressions")));
        for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir dir(root.filePath(folder));
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
                if (name == QLatin1String("README.md"))
                    continue;
                QTest::newRow(qPrintable(folder + QLatin1Char('/') + name)) << folder << dir.filePath(name);
            }
        }
    }

    // Ends, without a crash, a sanitizer report or a hang (ctest's time-out).
    void replay()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        const FuzzEntry::Run run = FuzzEntry::find(target);
        QVERIFY(run);
        QFile input(file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        const QByteArray bytes = input.readAll();
        run(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }
};

SCRIBO_TEST_MAIN(TestFuzzRegressions)
#include "test_fuzzregressions.moc"
