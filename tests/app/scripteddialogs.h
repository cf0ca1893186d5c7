#pragma once

#include "app/userdialogs.h"
#include "job/materialtest.h"

#include <QList>
#include <QPair>
#include <QStringList>

// Answers the window's questions from a script and records what was asked,
// so that tests run without any modal dialog.
class ScriptedDialogs : public UserDialogs
{
public:
    QList<UnsavedAnswer> unsavedAnswers; // taken from the front; Cancel when empty
    QList<QStringList> openAnswers;      // one list per open dialog
    QList<OpenMode> openModeAnswers;     // taken from the front; Cancel when empty
    QList<QStringList> openModeAsked;    // the file names of each question
    QStringList saveAnswers;             // one name per save dialog; "" = cancelled
    QList<bool> confirmAnswers;          // false when empty
    QList<RecoveryAnswer> recoveryAnswers; // Keep (the default button) when empty
    QStringList recoveryQuestions;

    int unsavedAsked = 0;
    QStringList saveCaptions;
    QStringList warnings;     // "title: text"
    QStringList informations; // "title: text"
    QStringList confirmations; // every confirm and choose
    QStringList choiceButtons;  // "accept | reject" of each

    UnsavedAnswer askUnsavedChanges(QWidget *) override
    {
        ++unsavedAsked;
        return unsavedAnswers.isEmpty() ? UnsavedAnswer::Cancel : unsavedAnswers.takeFirst();
    }
    OpenMode askOpenMode(QWidget *, const QStringList &fileNames) override
    {
        openModeAsked.append(fileNames);
        return openModeAnswers.isEmpty() ? OpenMode::Cancel : openModeAnswers.takeFirst();
    }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override
    {
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &folder, const QString &) override
    {
        saveCaptions.append(caption);
        lastSaveFolder = folder;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        warnings.append(title + QStringLiteral(": ") + text);
    }
    void information(QWidget *, const QString &title, const QString &text) override
    {
        informations.append(title + QStringLiteral(": ") + text);
    }
    RecoveryAnswer askRecovery(QWidget *, const QString &text) override
    {
        recoveryQuestions.append(text);
        return recoveryAnswers.isEmpty() ? RecoveryAnswer::Keep : recoveryAnswers.takeFirst();
    }
    bool choose(QWidget *, const QString &title, const QString &text, const QString &acceptText,
                const QString &rejectText) override
    {
        confirmations.append(title + QStringLiteral(": ") + text);
        choiceButtons.append(acceptText + QStringLiteral(" | ") + rejectText);
        return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
    }

    // One answer per offset question: distance (mm) and corners; none: cancelled.
    QList<QPair<double, CornerStyle>> offsetAnswers;
    int offsetAsked = 0;
    bool askOffset(QWidget *, double *distance, CornerStyle *corners) override
    {
        ++offsetAsked;
        if (offsetAnswers.isEmpty())
            return false;
        const QPair<double, CornerStyle> answer = offsetAnswers.takeFirst();
        *distance = answer.first;
        *corners = answer.second;
        return true;
    }

    // One answer per material test dialog; cancelled when empty.
    QList<MaterialTestSettings> materialTestAnswers;
    QList<MaterialTestSettings> materialTestAsked; // what each dialog started from
    bool askMaterialTest(QWidget *, MaterialTestSettings &settings) override
    {
        materialTestAsked.append(settings);
        if (materialTestAnswers.isEmpty())
            return false;
        settings = materialTestAnswers.takeFirst();
        return true;
    }

    QString lastSaveFolder;
};
