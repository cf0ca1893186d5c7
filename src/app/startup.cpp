#include "app/startup.h"

#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/logger.h"
#include "common/settingsindex.h"
#include "gcode/gcodebuffer.h"
#include "resources/scriboresources.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QLibraryInfo>
#include <QSettings>
#include <QStyleFactory>
#include <QTextCodec>
#include <QTranslator>

namespace {

const char *const ChineseCatalogue = ":/translations/lc_language_ch.qm";
const char *const EnglishCatalogue = ":/translations/lc_language_en.qm";
const char *const KoreanCatalogue = ":/translations/lc_language_korea.qm";
const char *const JapaneseCatalogue = ":/translations/lc_language_jp.qm";

// The files named on the command line: the arguments that are no options.
QStringList fileArguments(const QStringList &arguments)
{
    QStringList files;
    for (int i = 1; i < arguments.size(); ++i) {
        if (!arguments.at(i).startsWith(QLatin1Char('-')))
            files.append(arguments.at(i));
    }
    return files;
}

} // namespace

QString catalogueForLanguage(QSettings &settings, const QLocale &systemLocale)
{
    settings.beginGroup(QStringLiteral("languages"));
    const bool stored = settings.contains(QStringLiteral("language"));
    const QString language =
        settings.value(QStringLiteral("language"), SettingsIndex::defaultValue(QStringLiteral("languages"),
                                                                              QStringLiteral("language")))
            .toString();
    settings.endGroup();

    if (stored) {
        if (language == QLatin1String("Chinese"))
            return QString::fromLatin1(ChineseCatalogue);
        if (language == QLatin1String("English"))
            return QString::fromLatin1(EnglishCatalogue);
        if (language == QLatin1String("Korean"))
            return QString::fromLatin1(KoreanCatalogue);
        if (language == QLatin1String("Japanese"))
            return QString::fromLatin1(JapaneseCatalogue);
        return {};
    }

    // Without a choice: the system's language when there is a catalogue for
    // it, otherwise English, which more people read than Chinese.
    switch (systemLocale.language()) {
    case QLocale::Chinese:
        return QString::fromLatin1(ChineseCatalogue);
    case QLocale::Korean:
        return QString::fromLatin1(KoreanCatalogue);
    case QLocale::Japanese:
        return QString::fromLatin1(JapaneseCatalogue);
    default:
        return QString::fromLatin1(EnglishCatalogue);
    }
}

QString qtCatalogueFor(const QString &programCatalogue)
{
    // Debian's qttranslations5-l10n puts them in Qt's translations folder.
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (programCatalogue == QLatin1String(KoreanCatalogue))
        return folder + QStringLiteral("/qtbase_ko.qm");
    if (programCatalogue == QLatin1String(JapaneseCatalogue))
        return folder + QStringLiteral("/qtbase_ja.qm");
    if (programCatalogue == QLatin1String(ChineseCatalogue))
        return folder + QStringLiteral("/qtbase_zh_CN.qm");
    return {};
}

namespace {

// UTF-8 for what is printed, the stored language's catalogue and Qt's own
// catalogue for that language (its dialogs and standard buttons).
void installLanguage(QTranslator &translator, QTranslator &qtTranslator)
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QSettings settings(QString::fromLatin1(SettingsIndex::Organisation), QString::fromLatin1(SettingsIndex::Application));
    const QString catalogue = catalogueForLanguage(settings, QLocale());
    // A missing or damaged catalogue leaves the source texts; no message.
    if (!catalogue.isEmpty())
        translator.load(catalogue);
    const QString qtCatalogue = qtCatalogueFor(catalogue);
    if (!qtCatalogue.isEmpty() && !qtTranslator.load(qtCatalogue))
        qInfo() << "Qt's own catalogue is not installed:" << qtCatalogue;
    QCoreApplication::installTranslator(&qtTranslator);
    QCoreApplication::installTranslator(&translator);
}

} // namespace

int runApplication(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineRequest request = parseCommandLine(arguments);
    const bool commandLineJob = request.mode != CommandLineRequest::Mode::Window;
    if (commandLineJob && !prepareCommandLinePlatform(request))
        return CommandLineExit::Usage;

    initScriboResources();
    logFileUrl = defaultLogFilePath();
    if (!logFileUrl.isEmpty())
        qInstallMessageHandler(logger);

    // The command line speaks the user's language too.
    QTranslator translator;
    QTranslator qtTranslator;
    if (commandLineJob && request.mode != CommandLineRequest::Mode::Preview) {
        // Jobs made and sent from the command line need images and fonts but
        // no widget: without a QApplication none can be made by mistake.
        QGuiApplication app(argc, argv);
        installLanguage(translator, qtTranslator);
        registerGCodeBufferMetaTypes();
        return runCommandLine(request);
    }
    QApplication app(argc, argv);
    installLanguage(translator, qtTranslator);
    registerGCodeBufferMetaTypes();

    if (commandLineJob)
        return runCommandLine(request);

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/image/lc_ico.png")));
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);

    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    auto *window = new MainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->restoreWindowPlacement();
    window->show();
    // The fit needs the view's final size.
    QApplication::sendPostedEvents();
    window->zoomFit();
    window->startDeviceLink();
    // What a crashed window left aside is offered at every start, before
    // the files asked for (which then ask about the restored changes).
    window->offerAutosave();
    const QStringList files = fileArguments(QApplication::arguments());
    if (!files.isEmpty())
        window->openFiles(files);
    window->startBackgroundUpdateCheck();

    return app.exec();
}
