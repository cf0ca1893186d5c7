/*
 * Starts the program in one of three ways, decided by the parsed command line. A command-line job
 * other than preview runs under a QGuiApplication with no widgets. A command-line preview runs
 * under a QApplication. Everything else opens the full window. The window path sets style, icon,
 * codec, translation catalogue and font, then shows the main window, fits the view and starts the
 * device link. It then opens the files named on the command line or offers an autosave before
 * entering the event loop. catalogueForLanguage picks the catalogue from the stored choice or from
 * the system locale.
 */
#include "app/startup.h"

#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/logger.h"
#include "common/settingsindex.h"
#include "gcode/gcodebuffer.h"
#include "resources/scriboresources.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <QStyleFactory>
#include <QTextCodec>
#include <QTranslator>

namespace {

// Resource paths of the built-in catalogues; catalogueForLanguage returns one of these four or an
// empty string.
const char *const ChineseCatalogue = ":/translations/lc_language_ch.qm";
const char *const EnglishCatalogue = ":/translations/lc_language_en.qm";
const char *const KoreanCatalogue = ":/translations/lc_language_korea.qm";
const char *const JapaneseCatalogue = ":/translations/lc_language_jp.qm";

// The files named on the command line: the arguments that are no options.
QStringList fileArguments(const QStringList &arguments)
{
    QStringList files;
    // Starts at 1 to skip the program path. Anything beginning with '-' counts as an option, so
    // such an argument is never treated as a file.
    for (int i = 1; i < arguments.size(); ++i) {
        if (!arguments.at(i).startsWith(QLatin1Char('-')))
            files.append(arguments.at(i));
    }
    return files;
}

} // namespace

QString catalogueForLanguage(QSettings &settings, const QLocale &systemLocale)
{
    // The group is closed again before any return, so the caller's QSettings is left at its root
    // group.
    settings.beginGroup(QStringLiteral("languages"));
    // Whether a language is stored, rather than its value, decides between the stored choice and
    // the system locale. The SettingsIndex default is read, but it is only used when stored is
    // false, where the branch below ignores it.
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
        // A stored name other than the four known ones loads no catalogue, which leaves the source
        // texts.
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

int runApplication(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineRequest request = parseCommandLine(arguments);
    // Any mode other than Window is a command-line job.
    const bool commandLineJob = request.mode != CommandLineRequest::Mode::Window;
    // Platform preparation runs before any application object exists; a failure exits with the
    // usage code.
    if (commandLineJob && !prepareCommandLinePlatform(request))
        return CommandLineExit::Usage;

    initScriboResources();
    // The message handler is installed only when a log path is known; otherwise Qt's default
    // output stays.
    logFileUrl = defaultLogFilePath();
    if (!logFileUrl.isEmpty())
        qInstallMessageHandler(logger);

    if (commandLineJob && request.mode != CommandLineRequest::Mode::Preview) {
        // Jobs made and sent from the command line need images and fonts but
        // no widget: without a QApplication none can be made by mistake.
        QGuiApplication app(argc, argv);
        registerGCodeBufferMetaTypes();
        return runCommandLine(request);
    }
    // A command-line preview shows a dialog, so it needs the widget-capable QApplication, unlike
    // the other command-line modes above.
    QApplication app(argc, argv);
    if (commandLineJob) {
        registerGCodeBufferMetaTypes();
        return runCommandLine(request);
    }

    // The rest runs only for the window, never for command-line jobs.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/image/lc_ico.png")));
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    // installTranslator keeps only a pointer, so the translator is declared at function scope to
    // outlive app.exec().
    QTranslator translator;
    {
        QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                           QString::fromLatin1(SettingsIndex::Application));
        const QString catalogue = catalogueForLanguage(settings, QLocale());
        // A missing or damaged catalogue leaves the source texts; no message.
        if (!catalogue.isEmpty())
            translator.load(catalogue);
    }
    // It is installed even when nothing was loaded; an empty translator leaves every text
    // unchanged.
    QApplication::installTranslator(&translator);

    // The types are registered before the main window is created.
    registerGCodeBufferMetaTypes();

    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    auto *window = new MainWindow;
    // The window has no parent, so WA_DeleteOnClose is what frees it when it is closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(1250, 800);
    window->show();
    // The fit needs the view's final size.
    QApplication::sendPostedEvents();
    window->zoomFit();
    window->startDeviceLink();
    // fileArguments drops the program path and every option, so only plain arguments are opened.
    const QStringList files = fileArguments(QApplication::arguments());
    if (!files.isEmpty())
        window->openFiles(files);
    else
        window->offerAutosave();
    window->startBackgroundUpdateCheck();

    return app.exec();
}
