#include "common/testenvironment.h"
#include "update/updater.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Result
{
    Updater::Outcome outcome = Updater::Outcome::NotConfigured;
    QString version;
    QString content;
    QString detail;
};

// Runs one check to its end (the checker's own time limit bounds the wait).
bool runCheck(Updater &updater, const QUrl &url, Result &result)
{
    QSignalSpy finished(&updater, &Updater::finished);
    if (!updater.check(url))
        return false;
    if (!finished.wait(60000) || finished.count() != 1)
        return false;
    const QList<QVariant> arguments = finished.first();
    result.outcome = arguments.at(0).value<Updater::Outcome>();
    result.version = arguments.at(1).toString();
    result.content = arguments.at(2).toString();
    result.detail = arguments.at(3).toString();
    return true;
}

} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QUrl manifestFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write manifest");
        file.write(content);
        return QUrl::fromLocalFile(path);
    }

private slots:
    void initTestCase() { qRegisterMetaType<Updater::Outcome>(); }

    void versionsCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("equal") << "0.3.3" << "0.3.3" << 0;
        QTest::newRow("patch newer") << "0.3.4" << "0.3.3" << 1;
        QTest::newRow("minor newer, shorter") << "0.4" << "0.3.3" << 1;
        QTest::newRow("extra part newer") << "0.3.3.1" << "0.3.3" << 1;
        QTest::newRow("trailing zero equal") << "0.3.3.0" << "0.3.3" << 0;
        QTest::newRow("integers, not text") << "0.10.0" << "0.3.3" << 1;
        QTest::newRow("older") << "0.3.2" << "0.3.3" << -1;
        QTest::newRow("major") << "1" << "0.99.99" << 1;
    }

    void versionsCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        QCOMPARE(compareVersions(a, b), sign);
        QCOMPARE(compareVersions(b, a), -sign);
    }

    void manifests_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("version");
        QTest::newRow("good") << QByteArray("<update version='0.3.4' content='Faster &amp; safer'/>") << true << "0.3.4";
        QTest::newRow("any root tag") << QByteArray("<?xml version='1.0'?><x version=' 1.2 '/>") << true << "1.2";
        QTest::newRow("html") << QByteArray("<html><head><title>404</title></head><body>gone</body></html>") << false
                              << "";
        QTest::newRow("not xml") << QByteArray("version=0.4") << false << "";
        QTest::newRow("empty") << QByteArray() << false << "";
        QTest::newRow("no version") << QByteArray("<u content='x'/>") << false << "";
        QTest::newRow("words as version") << QByteArray("<u version='latest'/>") << false << "";
        // 15 KB that a parser without a guard expands to ten million characters.
        QTest::newRow("entity expansion")
            << "<!DOCTYPE u [<!ENTITY a '" + QByteArray(10000, 'a') + "'>]><u version='1' content='"
                   + QByteArray("&a;").repeated(1000) + "'/>"
            << false << "";
        QTest::newRow("entities hidden behind a processing instruction")
            << QByteArray("<!DOCTYPE u [<?x ]?><!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>]>"
                          "<u version='1' content='&b;'/>")
            << false << "";
        QTest::newRow("harmless entity") << QByteArray("<!DOCTYPE u [<!ENTITY n 'new'>]><u version='2' content='&n;'/>")
                                         << true << "2";
    }

    void manifests()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(QString, version);
        const UpdateManifest manifest = parseUpdateManifest(bytes);
        QCOMPARE(manifest.valid, valid);
        QCOMPARE(manifest.version, version);
        QCOMPARE(manifest.error.isEmpty(), valid);
    }

    void longContentIsCut()
    {
        const QByteArray text(50000, 'a');
        const UpdateManifest manifest = parseUpdateManifest("<u version='9' content='" + text + "'/>");
        QVERIFY(manifest.valid);
        QVERIFY(manifest.content.size() <= Updater::MaxContentChars + 2);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowLocal");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://updates.example.org/Updater.xml" << false << true;
        QTest::newRow("http") << "http://updates.example.org/Updater.xml" << false << false;
        QTest::newRow("ftp") << "ftp://192.168.100.20/Updater.xml" << false << false;
        QTest::newRow("credentials") << "https://user:secret@updates.example.org/u.xml" << false << false;
        QTest::newRow("file in production") << "file:///tmp/u.xml" << false << false;
        QTest::newRow("file in tests") << "file:///tmp/u.xml" << true << true;
        QTest::newRow("loopback http in tests") << "http://127.0.0.1:8080/u.xml" << true << true;
        QTest::newRow("remote http in tests") << "http://example.org/u.xml" << true << false;
    }

    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowLocal);
        QFETCH(bool, accepted);
        Updater updater(QStringLiteral("0.3.3"));
        updater.setAllowLocalAddresses(allowLocal);
        QCOMPARE(updater.isAcceptableAddress(QUrl(url)), accepted);
    }

    void fileManifests_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<int>("outcome");
        QTest::newRow("newer") << QByteArray("<u version='0.3.3.1' content='Better framing'/>")
                               << int(Updater::Outcome::NewerAvailable);
        QTest::newRow("equal") << QByteArray("<u version='0.3.3' content='x'/>") << int(Updater::Outcome::UpToDate);
        QTest::newRow("older") << QByteArray("<u version='0.2' content='x'/>") << int(Updater::Outcome::UpToDate);
        QTest::newRow("unparsable") << QByteArray("<html>Service unavailable") << int(Updater::Outcome::CouldNotCheck);
        QTest::newRow("far too large") << QByteArray(3 * 1024 * 1024, ' ') + "<u version='9'/>"
                                       << int(Updater::Outcome::CouldNotCheck);
    }

    void fileManifests()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(int, outcome);
        Updater updater(QStringLiteral("0.3.3"));
        updater.setAllowLocalAddresses(true);
        Result result;
        QVERIFY(runCheck(updater, manifestFile(QStringLiteral("%1.xml").arg(QTest::currentDataTag()), manifest), result));
        QCOMPARE(int(result.outcome), outcome);
        if (result.outcome == Updater::Outcome::NewerAvailable) {
            QCOMPARE(result.version, QStringLiteral("0.3.3.1"));
            QCOMPARE(result.content, QStringLiteral("Better framing"));
        }
        if (result.outcome == Updater::Outcome::CouldNotCheck)
            QVERIFY(!result.detail.isEmpty());
        // Nothing is written beside the program.
        QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/UpdaterNew.xml")));
    }

    void missingFileCouldNotCheck()
    {
        Updater updater(QStringLiteral("0.3.3"));
        updater.setAllowLocalAddresses(true);
        Result result;
        QVERIFY(runCheck(updater, QUrl::fromLocalFile(dir.filePath(QStringLiteral("absent.xml"))), result));
        QCOMPARE(result.outcome, Updater::Outcome::CouldNotCheck);
    }

    void noAddressIsNotConfigured()
    {
        Updater updater(QStringLiteral("0.3.3"));
        Result result;
        QVERIFY(runCheck(updater, QUrl(), result));
        QCOMPARE(result.outcome, Updater::Outcome::NotConfigured);
        // Plain http is never fetched outside tests.
        QVERIFY(runCheck(updater, QUrl(QStringLiteral("http://127.0.0.1:9/u.xml")), result));
        QCOMPARE(result.outcome, Updater::Outcome::CouldNotCheck);
    }

    void serverThatNeverAnswersTimesOut()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> held; // accepted and never answered
        connect(&server, &QTcpServer::newConnection, this, [&]() {
            while (QTcpSocket *socket = server.nextPendingConnection())
                held.append(socket);
        });
        Updater updater(QStringLiteral("0.3.3"));
        updater.setAllowLocalAddresses(true);
        updater.setTimeoutMs(500);
        Result result;
        QVERIFY(runCheck(updater, QUrl(QStringLiteral("http://127.0.0.1:%1/Updater.xml").arg(server.serverPort())),
                         result));
        QCOMPARE(result.outcome, Updater::Outcome::CouldNotCheck);
        QVERIFY(!held.isEmpty());
        QVERIFY(!updater.isChecking());
    }

    void refusedConnectionCouldNotCheck()
    {
        quint16 port = 0;
        {
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost));
            port = server.serverPort();
        } // closed: the port now refuses
        Updater updater(QStringLiteral("0.3.3"));
        updater.setAllowLocalAddresses(true);
        Result result;
        QVERIFY(runCheck(updater, QUrl(QStringLiteral("http://127.0.0.1:%1/Updater.xml").arg(port)), result));
        QCOMPARE(result.outcome, Updater::Outcome::CouldNotCheck);
        QVERIFY(result.outcome != Updater::Outcome::NoNetwork);
    }

    void oneCheckAtATimeAndCancelIsQuiet()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        Updater updater(QStringLiteral("0.3.3"));
        updater.setAllowLocalAddresses(true);
        QSignalSpy finished(&updater, &Updater::finished);
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/u.xml").arg(server.serverPort()));
        QVERIFY(updater.check(url));
        QVERIFY(updater.isChecking());
        QVERIFY(!updater.check(url));
        QTRY_VERIFY(server.hasPendingConnections() || !server.isListening());
        updater.cancel();
        QVERIFY(!updater.isChecking());
        // Zero timers run in order: once this one has, a finish posted
        // before it would have been delivered.
        bool drained = false;
        QTimer::singleShot(0, this, [&drained]() { drained = true; });
        QTRY_VERIFY(drained);
        QCOMPARE(finished.count(), 0);
        // A new check can start; deleting the checker mid-check is safe.
        auto *second = new Updater(QStringLiteral("0.3.3"));
        second->setAllowLocalAddresses(true);
        QVERIFY(second->check(url));
        delete second;
    }
};

SCRIBO_TEST_MAIN(TestUpdater)
#include "test_updater.moc"
