/*
 * Loads each Qt Linguist .ts catalogue from SCRIBO_TRANSLATIONS_DIR as XML and checks every
 * message element. Problems are collected across the whole file and reported together, each
 * prefixed with its context name, so a single run lists every entry that needs work.
 */
#include "common/testenvironment.h"

#include <QDomDocument>
#include <QFile>
#include <QtTest>

// Every interface text must be translated in every catalogue: an unfinished
// entry shows the Chinese source text to a user who chose another language.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everyEntryTranslated_data()
    {
        QTest::addColumn<QString>("catalogue");
        // One data row per catalogue, named after its file.
        for (const char *name : {"lc_language_en.ts", "lc_language_korea.ts", "lc_language_jp.ts"})
            QTest::newRow(name) << QStringLiteral(SCRIBO_TRANSLATIONS_DIR "/") + QLatin1String(name);
    }

    void everyEntryTranslated()
    {
        QFETCH(QString, catalogue);
        QFile file(catalogue);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(catalogue));
        QDomDocument document;
        // A catalogue that is not well-formed XML fails here.
        QVERIFY(document.setContent(&file));
        const QDomNodeList messages = document.elementsByTagName(QStringLiteral("message"));
        // A catalogue without messages fails instead of passing with nothing checked.
        QVERIFY(messages.size() > 0);
        QStringList problems;
        for (int i = 0; i < messages.size(); ++i) {
            const QDomElement message = messages.at(i).toElement();
            const QString source = message.firstChildElement(QStringLiteral("source")).text();
            const QDomElement translation = message.firstChildElement(QStringLiteral("translation"));
            const QString context =
                message.parentNode().toElement().firstChildElement(QStringLiteral("name")).text();
            const QString type = translation.attribute(QStringLiteral("type"));
            // Vanished or obsolete entries are still reported here when marked unfinished or left
            // blank; only the placeholder check below exempts them.
            if (type == QLatin1String("unfinished") || translation.text().trimmed().isEmpty())
                problems << context + QStringLiteral(": ") + source;
            // Placeholders must survive translation.
            for (const QString &mark : {QStringLiteral("%1"), QStringLiteral("%2")}) {
                // A source with %1 or %2 whose translation lacks it is reported, unless the entry
                // is vanished or obsolete.
                if (source.contains(mark) && !translation.text().contains(mark) && type != QLatin1String("vanished")
                    && type != QLatin1String("obsolete"))
                    problems << context + QStringLiteral(": ") + source + QStringLiteral(" loses ") + mark;
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
};

SCRIBO_TEST_MAIN(TestTranslations)
#include "test_translations.moc"
