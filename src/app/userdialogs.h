#pragma once

#include "gcode/polygonclip.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;
struct MaterialTestSettings;

// Every question the main window asks the user, in one place: the real
// dialogs here, a scripted stand-in in tests.
class UserDialogs
{
public:
    enum class UnsavedAnswer { Save, Discard, Cancel };
    enum class OpenMode { NewDesign, AddToDesign, Cancel };
    enum class RecoveryAnswer { Restore, Keep, Discard };

    virtual ~UserDialogs() = default;

    // The design has unsaved changes: save, discard them or cancel?
    virtual UnsavedAnswer askUnsavedChanges(QWidget *parent);
    // Drawings, plots or pictures are opened while a design is open: start a
    // new design from them, add them to the open one, or cancel?
    virtual OpenMode askOpenMode(QWidget *parent, const QStringList &fileNames);
    // Existing files to open; empty when cancelled.
    virtual QStringList openFileNames(QWidget *parent, const QString &caption, const QString &folder,
                                      const QString &filter);
    // A file to write; empty when cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter);
    virtual void warning(QWidget *parent, const QString &title, const QString &text);
    virtual void information(QWidget *parent, const QString &title, const QString &text);
    // A design set aside by a run that ended without closing: restore it,
    // keep it for later (the default) or discard it?
    virtual RecoveryAnswer askRecovery(QWidget *parent, const QString &text);
    // A question with "continue" and "cancel"; true to continue.
    virtual bool confirm(QWidget *parent, const QString &title, const QString &text);
    // A question with two buttons that say what each does; true for the first.
    virtual bool choose(QWidget *parent, const QString &title, const QString &text, const QString &acceptText,
                        const QString &rejectText);
    // How far (millimetres, negative inward) and with which corners to offset
    // outlines; false when cancelled. The values shown first are those passed in.
    virtual bool askOffset(QWidget *parent, double *distance, CornerStyle *corners);
    // The ranges of a material test, starting from `settings`; false when cancelled.
    virtual bool askMaterialTest(QWidget *parent, MaterialTestSettings &settings);
};

// A modal message whose text is shown as plain text.
void showPlainMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);
