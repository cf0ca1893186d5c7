/*
 * Checks start-up helpers: choosing the program's translation catalogue from a stored language or
 * the system locale, pairing it with Qt's own catalogue, and loading the shipped catalogues. It
 * also checks settings defaults read through SettingsIndex, and the logger's line format, level
 * filter and file output. All tests share one QSettings store, which init empties before each one.
 * The logging tests set the globals logFileUrl, logToFile and appLogLevel, install logger as the
 * message handler and put the previous handler back afterwards.
 */
#include "app/logger.h"
#include "app/startup.h"
#include "common/settingsindex.h"
#include "common/testenvironment.h"
#include "resources/scriboresources.h"

#include <QSettings>
#include <QTranslator>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // QtTest runs init before every test function, so each one starts with no stored keys; the
        // no-key rows of catalogueChoice rely on this.
        QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                           QString::fromLatin1(SettingsIndex::Application));
        settings.clear();
    }

    void settingsLiveInTheTemporaryHome()
    {
        QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                           QString::fromLatin1(SettingsIndex::Application));
        // The settings file must lie under HOME, so the tests write their settings inside the test
        // environment's home.
        QVERIFY2(settings.fileName().startsWith(qEnvironmentVariable("HOME")), qPrintable(settings.fileName()));
    }

    void catalogueChoice_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: no key
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("catalogue");

        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        const QLocale german(QLocale::German, QLocale::Germany);
        // With no stored language the locale decides: Chinese in any territory picks the Chinese
        // catalogue, Korean and Japanese pick their own, and any other language, such as German,
        // falls back to English.
        QTest::newRow("no key, English system") << QVariant() << english << ":/translations/lc_language_en.qm";
        QTest::newRow("no key, Chinese system") << QVariant() << chinese << ":/translations/lc_language_ch.qm";
        QTest::newRow("no key, other system") << QVariant() << german << ":/translations/lc_language_en.qm";
        QTest::newRow("no key, Korean system")
            << QVariant() << QLocale(QLocale::Korean, QLocale::SouthKorea) << ":/translations/lc_language_korea.qm";
        QTest::newRow("no key, Japanese system")
            << QVariant() << QLocale(QLocale::Japanese, QLocale::Japan) << ":/translations/lc_language_jp.qm";
        QTest::newRow("no key, Taiwanese Chinese system")
            << QVariant() << QLocale(QLocale::Chinese, QLocale::Taiwan) << ":/translations/lc_language_ch.qm";
        // A stored language overrides the locale, so a German system with "English" stored still
        // gets the English catalogue.
        QTest::newRow("English") << QVariant("English") << german << ":/translations/lc_language_en.qm";
        QTest::newRow("Korean") << QVariant("Korean") << english << ":/translations/lc_language_korea.qm";
        QTest::newRow("Japanese") << QVariant("Japanese") << english << ":/translations/lc_language_jp.qm";
        QTest::newRow("Chinese") << QVariant("Chinese") << english << ":/translations/lc_language_ch.qm";
        // Stored values must match exactly. "english" or an unknown name yields an empty path,
        // with no fallback to the locale.
        QTest::newRow("lower case is no match") << QVariant("english") << english << "";
        QTest::newRow("unknown value") << QVariant("Klingon") << english << "";
    }

    void catalogueChoice()
    {
        QFETCH(QVariant, stored);
        QFETCH(QLocale, locale);
        QFETCH(QString, catalogue);

        QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                           QString::fromLatin1(SettingsIndex::Application));
        // Only rows with a valid value write the key; an invalid QVariant leaves the store empty,
        // as init left it.
        if (stored.isValid())
            settings.setValue(QStringLiteral("languages/language"), stored);
        QCOMPARE(catalogueForLanguage(settings, locale), catalogue);
        // The choice never writes the store.
        QCOMPARE(settings.contains(QStringLiteral("languages/language")), stored.isValid());
        if (stored.isValid())
            QCOMPARE(settings.value(QStringLiteral("languages/language")), stored);
    }

    void qtsOwnTextsAreTranslated_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("cancel"); // Qt's standard button
        QTest::addColumn<QString>("lookIn"); // Qt's file dialog
        QTest::newRow("Korean") << ":/translations/lc_language_korea.qm" << QString::fromUtf8("취소")
                                << QString::fromUtf8("다음에서 찾기:");
        QTest::newRow("Japanese") << ":/translations/lc_language_jp.qm" << QString::fromUtf8("キャンセル")
                                  << QString::fromUtf8("アドレス:");
    }

    void qtsOwnTextsAreTranslated()
    {
        QFETCH(QString, program);
        QFETCH(QString, cancel);
        QFETCH(QString, lookIn);
        // Maps the program's catalogue path to Qt's catalogue for the same language; English maps
        // to an empty string, which is checked at the end.
        const QString catalogue = qtCatalogueFor(program);
        QVERIFY(!catalogue.isEmpty());
        QTranslator qt;
        QVERIFY2(qt.load(catalogue), qPrintable(catalogue + " (Debian package qttranslations5-l10n)"));
        // The translator is installed only for the two lookups and is removed before any check, so
        // a failing comparison cannot return while the local translator is still installed.
        QCoreApplication::installTranslator(&qt);
        // QPlatformTheme and QFileDialog are the contexts of Qt's standard button and file dialog
        // texts; without a matching catalogue the English source text comes back and the
        // comparison fails.
        const QString cancelText = QCoreApplication::translate("QPlatformTheme", "Cancel");
        const QString lookInText = QCoreApplication::translate("QFileDialog", "Look in:");
        QCoreApplication::removeTranslator(&qt);
        QCOMPARE(cancelText, cancel);
        QCOMPARE(lookInText, lookIn);
        // English needs none.
        QVERIFY(qtCatalogueFor(QStringLiteral(":/translations/lc_language_en.qm")).isEmpty());
    }

    void shippedCataloguesLoad_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("openFailed"); // the catalogue's text for a Chinese source text
        QTest::newRow("en") << ":/translations/lc_language_en.qm" << "Failed to open the file";
        QTest::newRow("korea") << ":/translations/lc_language_korea.qm" << "파일을 열지 못했습니다";
        QTest::newRow("jp") << ":/translations/lc_language_jp.qm" << "ファイルを開けませんでした";
    }

    void shippedCataloguesLoad()
    {
        QFETCH(QString, path);
        QFETCH(QString, openFailed);
        // Registers the program's resources so that the :/translations paths exist.
        initScriboResources();
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QTranslator translator;
        QVERIFY(translator.load(path));
        // The source text is Chinese; each catalogue must map this MainWindow text to the expected
        // string in its own language.
        QCOMPARE(translator.translate("MainWindow", "打开文件失败"), openFailed);
        // No Chinese catalogue is among the resources, although catalogueForLanguage names one for
        // Chinese.
        QVERIFY(!QFile::exists(QStringLiteral(":/translations/lc_language_ch.qm")));
    }

    void missingKeysTakeIndexedDefaults_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // Each row names a key that has an indexed default; init has emptied the store, so the key
        // is missing.
        QTest::newRow("length unit") << "itemProperty" << "lengthUnit" << QVariant(QStringLiteral("mm"));
        QTest::newRow("scan gap") << "itemProperty" << "scanGap" << QVariant(0.025);
        QTest::newRow("wh lock") << "itemProperty" << "whLock" << QVariant(true);
        QTest::newRow("work width") << "lowerOperatePanel" << "workWidthSave" << QVariant(150.0);
        QTest::newRow("dir mask") << "lowerGrbl" << "grbl_dir_invert_mask" << QVariant(3);
        QTest::newRow("travel Z") << "lowerGrbl" << "grbl_max_travelZ" << QVariant(150.0);
    }

    void missingKeysTakeIndexedDefaults()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                           QString::fromLatin1(SettingsIndex::Application));
        QCOMPARE(SettingsIndex::value(settings, group, key), expected);
        // The default is returned without being written back, so the store still lacks the key
        // afterwards.
        QVERIFY(!settings.contains(group + QLatin1Char('/') + key));
    }

    void logLineFormat()
    {
        QMessageLogContext context("src/x.cpp", 42, "void f()", "default");
        const QString line = formatLogLine(QtWarningMsg, context, QStringLiteral("run end"));
        // Expected shape: date and time to milliseconds in brackets, a number in angle brackets,
        // the level word, the category in parentheses, then file:line, the function in parentheses
        // and the message in single quotes.
        const QRegularExpression pattern(QStringLiteral(
            R"(^\[\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] <\d+> Warning \(default\) \| src/x\.cpp:42 \(void f\(\)\) 'run end'$)"));
        QVERIFY2(pattern.match(line).hasMatch(), qPrintable(line));
    }

    void levelFilter_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("written"); // D W C I
        // Levels rank critical, then warning, then info, then debug. Level 2 allows critical only,
        // each step up adds one kind, 5 allows all four, and 0, 1 and 6 allow nothing.
        QTest::newRow("0 writes nothing") << 0 << "";
        QTest::newRow("1 writes nothing") << 1 << "";
        QTest::newRow("2 critical") << 2 << "C";
        QTest::newRow("3 warning and critical") << 3 << "WC";
        QTest::newRow("4 adds info") << 4 << "WCI";
        QTest::newRow("5 everything") << 5 << "DWCI";
        QTest::newRow("6 writes nothing") << 6 << "";
    }

    void levelFilter()
    {
        QFETCH(int, level);
        QFETCH(QString, written);
        QString got;
        if (logLevelAllows(level, QtDebugMsg))
            got += QLatin1Char('D');
        if (logLevelAllows(level, QtWarningMsg))
            got += QLatin1Char('W');
        if (logLevelAllows(level, QtCriticalMsg))
            got += QLatin1Char('C');
        if (logLevelAllows(level, QtInfoMsg))
            got += QLatin1Char('I');
        QCOMPARE(got, written);
    }

    void loggerAppendsFilteredLinesToItsFile()
    {
        // The default log path lies under HOME. Removing the file first means only lines from this
        // test are read back.
        logFileUrl = defaultLogFilePath();
        QVERIFY(logFileUrl.startsWith(qEnvironmentVariable("HOME")));
        QVERIFY(logFileUrl.contains(QStringLiteral("/lumacraft/")));
        QFile::remove(logFileUrl);
        logToFile = true;
        // Level 3 lets warnings and criticals through, so the debug line is dropped and exactly
        // two lines are written.
        appLogLevel = 3;
        QtMessageHandler previous = qInstallMessageHandler(logger);
        qDebug() << "quiet line";
        qWarning() << "loud line";
        qCritical() << "second loud line";
        qInstallMessageHandler(previous);
        // Level 5 is set again so that later code logs every kind of message.
        appLogLevel = 5;

        QFile file(logFileUrl);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        // SkipEmptyParts drops the empty part after the final newline.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).contains(QStringLiteral("> Warning (")));
        QVERIFY(lines.at(0).endsWith(QStringLiteral("'loud line'")));
        QVERIFY(lines.at(1).contains(QStringLiteral("> Critical (")));
    }

    void failedWriteOffGuiThreadTouchesNoWidget()
    {
        // A folder that does not exist makes the write to the log file fail.
        logFileUrl = QStringLiteral("/nonexistent-folder/x.log");
        logToFile = true;
        appLogLevel = 5;
        QtMessageHandler previous = qInstallMessageHandler(logger);
        // The warning is raised on a worker thread, so the logger's failure handling runs off the
        // GUI thread.
        QThread *thread = QThread::create([] { qWarning() << "from the worker"; });
        thread->start();
        // wait returns false if the thread has not finished within five seconds.
        QVERIFY(thread->wait(5000));
        delete thread;
        qInstallMessageHandler(previous);
        // No top-level widget may exist afterwards, so the failed write from the worker must not
        // have opened one.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
};

SCRIBO_TEST_MAIN(TestStartup)
#include "test_startup.moc"
