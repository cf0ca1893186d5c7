/*
 * Shows each question to the user as a modal Qt dialog and maps the button pressed to the answer
 * enums or booleans declared for UserDialogs. Every method builds its dialog on the stack and runs
 * exec(), so it returns only after the user has answered. Texts are translated in the MainWindow
 * context. Custom buttons are recognised by comparing clickedButton() with the pointers returned
 * when they were added. Any other way of closing, such as Escape or the window's close button,
 * yields the cancel-like answer. The file dialogs are thin pass-throughs to QFileDialog. Messages
 * go through showPlainMessage.
 */
#include "app/userdialogs.h"

#include "app/materialtestdialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>

UserDialogs::UnsavedAnswer UserDialogs::askUnsavedChanges(QWidget *parent)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setTextFormat(Qt::PlainText);
    box.setText(QCoreApplication::translate("MainWindow", "文件未保存"));
    box.setInformativeText(QCoreApplication::translate("MainWindow", "是否保存?"));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.button(QMessageBox::Save)->setText(QCoreApplication::translate("MainWindow", "保存"));
    box.button(QMessageBox::Discard)->setText(QCoreApplication::translate("MainWindow", "不保存"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("MainWindow", "取消"));
    box.setDefaultButton(QMessageBox::Save);
    // Any result other than Save or Discard, including closing the box, maps to Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Cancel;
    }
}

UserDialogs::OpenMode UserDialogs::askOpenMode(QWidget *parent, const QStringList &fileNames)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QCoreApplication::translate("MainWindow", "打开"));
    box.setText(QCoreApplication::translate("MainWindow", "用这些文件新建设计，还是把它们加入当前设计？"));
    box.setInformativeText(fileNames.join(QLatin1Char('\n')));
    // Both choices use AcceptRole, so the outcome is told apart by clickedButton(), not by
    // exec()'s return value.
    QPushButton *fresh = box.addButton(QCoreApplication::translate("MainWindow", "新建设计"), QMessageBox::AcceptRole);
    QPushButton *add = box.addButton(QCoreApplication::translate("MainWindow", "加入当前设计"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel)->setText(QCoreApplication::translate("MainWindow", "取消"));
    box.setDefaultButton(fresh);
    box.exec();
    // A close by Cancel, Escape or the title bar matches neither pointer and yields Cancel.
    if (box.clickedButton() == fresh)
        return OpenMode::NewDesign;
    if (box.clickedButton() == add)
        return OpenMode::AddToDesign;
    return OpenMode::Cancel;
}

UserDialogs::RecoveryAnswer UserDialogs::askRecovery(QWidget *parent, const QString &text)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QCoreApplication::translate("MainWindow", "恢复设计"));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QPushButton *restore =
        box.addButton(QCoreApplication::translate("MainWindow", "恢复"), QMessageBox::AcceptRole);
    QPushButton *keep =
        box.addButton(QCoreApplication::translate("MainWindow", "以后再说"), QMessageBox::RejectRole);
    QPushButton *discard =
        box.addButton(QCoreApplication::translate("MainWindow", "删除"), QMessageBox::DestructiveRole);
    // Enter and Escape both keep it: nothing is lost by a reflex.
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    if (box.clickedButton() == restore)
        return RecoveryAnswer::Restore;
    if (box.clickedButton() == discard)
        return RecoveryAnswer::Discard;
    // Anything other than Restore or Discard, including closing the box, counts as Keep.
    return RecoveryAnswer::Keep;
}

QStringList UserDialogs::openFileNames(QWidget *parent, const QString &caption, const QString &folder,
                                       const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString UserDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                  const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

// Only an OK button is offered; the call returns once the box is dismissed.
void showPlainMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    // Messages quote file names, file contents and controller replies: never
    // read as markup (a crafted file could show headings, links or pictures).
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void UserDialogs::warning(QWidget *parent, const QString &title, const QString &text)
{
    showPlainMessage(parent, QMessageBox::Warning, title, text);
}

void UserDialogs::information(QWidget *parent, const QString &title, const QString &text)
{
    showPlainMessage(parent, QMessageBox::Information, title, text);
}

// Delegates to choose with "continue" and "cancel" labels, so cancel is the default button here
// too.
bool UserDialogs::confirm(QWidget *parent, const QString &title, const QString &text)
{
    return choose(parent, title, text, QCoreApplication::translate("MainWindow", "继续"),
                  QCoreApplication::translate("MainWindow", "取消"));
}

bool UserDialogs::choose(QWidget *parent, const QString &title, const QString &text, const QString &acceptText,
                         const QString &rejectText)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QPushButton *go = box.addButton(acceptText, QMessageBox::AcceptRole);
    QPushButton *stop = box.addButton(rejectText, QMessageBox::RejectRole);
    // The reject button is the default, so pressing Enter answers false; only a click on the
    // accept button gives true.
    box.setDefaultButton(stop);
    box.exec();
    return box.clickedButton() == go;
}

// The values are passed in and out through pointers. They are written back only when the dialog is
// accepted, so a cancel leaves *distance and *corners as they were.
bool UserDialogs::askOffset(QWidget *parent, double *distance, CornerStyle *corners)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("MainWindow", "偏移轮廓"));
    // Every widget is parented to the stack-allocated dialog, so they are destroyed with it when
    // the function returns.
    auto *form = new QFormLayout(&dialog);
    auto *spin = new QDoubleSpinBox(&dialog);
    spin->setObjectName(QStringLiteral("offsetDistanceSpin"));
    spin->setDecimals(3);
    // Allows -1000 to 1000 mm with three decimals. A passed-in distance outside that range is
    // clamped before it is shown, and the clamped value is what OK returns.
    spin->setRange(-1000, 1000);
    spin->setSingleStep(0.1);
    spin->setSuffix(QStringLiteral(" mm"));
    spin->setValue(*distance);
    spin->setToolTip(QCoreApplication::translate("MainWindow", "正值向外偏移，负值向内偏移"));
    auto *list = new QComboBox(&dialog);
    list->setObjectName(QStringLiteral("offsetCornerList"));
    // In the order of CornerStyle.
    list->addItems({QCoreApplication::translate("MainWindow", "圆角"), QCoreApplication::translate("MainWindow", "尖角"),
                    QCoreApplication::translate("MainWindow", "方角")});
    // The enum value is used directly as the list index; the read-back below converts the index to
    // CornerStyle the same way.
    list->setCurrentIndex(int(*corners));
    form->addRow(QCoreApplication::translate("MainWindow", "距离:"), spin);
    form->addRow(QCoreApplication::translate("MainWindow", "拐角:"), list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("MainWindow", "确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("MainWindow", "取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *distance = spin->value();
    *corners = CornerStyle(list->currentIndex());
    return true;
}

// settings is overwritten only on acceptance; on cancel the caller's copy is untouched.
bool UserDialogs::askMaterialTest(QWidget *parent, MaterialTestSettings &settings)
{
    MaterialTestDialog dialog(settings, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.settings();
    return true;
}
