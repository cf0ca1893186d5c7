// What `cmake --install` puts where a desktop finds it.
#include "common/testenvironment.h"

#include <QProcess>
#include <QTemporaryDir>

// Runs the real install step into a temporary prefix, then reads back the installed files to check
// their places and the key lines of the desktop entry.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void desktopEntryAndIconAreInstalled()
    {
        QTemporaryDir prefix;
        QProcess install;
        // CMake's install mode is given the build folder and the temporary prefix, so nothing is
        // written outside that folder; both the tool path and the build folder come from
        // compile-time definitions.
        install.start(QStringLiteral(SCRIBO_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(SCRIBO_BUILD_DIR), QStringLiteral("--prefix"),
                       prefix.path()});
        // Allows up to two minutes; a timeout fails here before any exit code is read.
        QVERIFY(install.waitForFinished(120000));
        // On a nonzero exit, the installer's standard error becomes the failure message.
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

        QVERIFY(QFileInfo(prefix.filePath(QStringLiteral("bin/scribo"))).isExecutable());
        QVERIFY(QFile::exists(prefix.filePath(QStringLiteral("share/icons/hicolor/64x64/apps/scribo.png"))));
        QVERIFY(QFile::exists(prefix.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/scribo.svg"))));
        QFile entry(prefix.filePath(QStringLiteral("share/applications/scribo.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        QMap<QString, QString> keys;
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        // The group header must be the very first line; a leading blank line fails this check.
        QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
        for (const QString &line : lines) {
            const int equals = line.indexOf(QLatin1Char('='));
            // A position above zero skips lines with no '=' (-1) and lines that begin with one
            // (0); the value keeps any later '=', so "Exec=a=b" gives Exec → "a=b".
            if (equals > 0)
                keys.insert(line.left(equals), line.mid(equals + 1));
        }
        QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QVERIFY(keys.value(QStringLiteral("Exec")).startsWith(QStringLiteral("scribo ")));
        QCOMPARE(keys.value(QStringLiteral("Icon")), QStringLiteral("scribo"));
        // Empty pieces, such as the one after the list's closing ';', are dropped before the
        // search.
        const QStringList types = keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const char *type : {"image/svg+xml", "image/vnd.dxf", "application/vnd.hp-hpgl"})
            QVERIFY2(types.contains(QLatin1String(type)), type);
        QVERIFY(keys.value(QStringLiteral("Categories")).contains(QStringLiteral("Graphics;")));
    }
};

SCRIBO_TEST_CORE_MAIN(TestInstall)
#include "test_install.moc"
