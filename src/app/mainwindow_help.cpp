// Language, update check, about and the log folder.
#include "app/mainwindow.h"

#include "app/logger.h"
#include "app/userdialogs.h"

#include "common/appversion.h"
#include "common/objectnames.h"
#include "common/settingsindex.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {

namespace N = ObjectNames::Window;

QString storedText(const char *key)
{
    QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                       QString::fromLatin1(SettingsIndex::Application));
    // Reads from the "update" group and trims surrounding spaces. An unset key gives an empty
    // string.
    return SettingsIndex::value(settings, QStringLiteral("update"), QString::fromLatin1(key)).toString().trimmed();
}

// A button that opens the download page, or null when no page is set.
QPushButton *downloadButton(QWidget *parent, const QString &text, const char *objectName)
{
    const QString address = storedText("downloadUrl");
    const QUrl url(address);
    // An empty or invalid address gives null, so callers add no button.
    if (address.isEmpty() || !url.isValid())
        return nullptr;
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // The URL is captured by value. The button is parented to the dialog and goes with it.
    QObject::connect(button, &QPushButton::clicked, parent, [url]() { QDesktopServices::openUrl(url); });
    return button;
}

} // namespace

void MainWindow::languageChosen(const QString &language)
{
    qDebug() << "install" << language;
    QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                       QString::fromLatin1(SettingsIndex::Application));
    // The choice is only stored here. The message tells the user it applies from the next start.
    settings.setValue(QStringLiteral("languages/language"), language);
    userDialogs->information(this, tr("语言"), tr("新的语言将在下次启动程序时生效。"));
}

void MainWindow::startBackgroundUpdateCheck()
{
    const QString address = storedText("manifestUrl");
    // Returns without doing anything when no manifest address is set or a check is already
    // running.
    if (address.isEmpty() || updater->isChecking())
        return;
    updater->check(QUrl(address));
}

void MainWindow::updateClicked()
{
    // While a menu check is running, the open dialog is brought forward instead of a second one
    // being made.
    if (updateDialog && menuCheckRunning) {
        updateDialog->raise();
        updateDialog->activateWindow();
        return;
    }
    if (updateDialog)
        updateDialog->close();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QString::fromLatin1(N::UpdateDialog));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("检查更新"));
    dialog->setMinimumSize(300, 100);
    auto *layout = new QVBoxLayout(dialog);
    auto *label = new QLabel(tr("更新检测中"), dialog);
    label->setObjectName(QString::fromLatin1(N::UpdateLabel));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    updateDialog = dialog;
    // Closing the dialog mid-check abandons the check.
    connect(dialog, &QObject::destroyed, this, [this]() {
        if (menuCheckRunning) {
            menuCheckRunning = false;
            updater->cancel();
        }
    });
    dialog->show();
    emit dialogShown(dialog);

    // The flag is set only after the dialog exists, so the destroyed handler sees it only for this
    // check.
    menuCheckRunning = true;
    // A check already running in the background answers this dialog too.
    if (!updater->isChecking())
        updater->check(QUrl(storedText("manifestUrl")));
}

void MainWindow::showUpdateResult(Updater::Outcome outcome, const QString &version, const QString &content,
                                  const QString &detail, bool fromMenu)
{
    qDebug() << "update check:" << outcome << version << detail;
    QLabel *label = nullptr;
    if (fromMenu) {
        // A menu result with no dialog left, because the user closed it, is dropped.
        if (!updateDialog)
            return;
        label = updateDialog->findChild<QLabel *>(QString::fromLatin1(N::UpdateLabel));
    } else {
        // At start only a newer version is worth a word.
        if (outcome != Updater::Outcome::NewerAvailable || updateDialog)
            return;
        auto *dialog = new QDialog(this);
        dialog->setObjectName(QString::fromLatin1(N::UpdateDialog));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(tr("检查更新"));
        auto *layout = new QVBoxLayout(dialog);
        label = new QLabel(dialog);
        label->setObjectName(QString::fromLatin1(N::UpdateLabel));
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        layout->addWidget(label);
        updateDialog = dialog;
        dialog->show();
        emit dialogShown(dialog);
    }
    // findChild can return null, and then there is nowhere to write.
    if (!label)
        return;
    switch (outcome) {
    case Updater::Outcome::NotConfigured:
        label->setText(tr("未配置更新地址"));
        break;
    case Updater::Outcome::UpToDate:
        label->setText(tr("已经是最新版本"));
        break;
    case Updater::Outcome::NoNetwork:
        label->setText(tr("未链接网络"));
        break;
    case Updater::Outcome::CouldNotCheck:
        label->setText(tr("无法检查更新：%1").arg(detail));
        break;
    case Updater::Outcome::NewerAvailable: {
        label->setText(tr("发现新版本 %1（当前版本 %2）").arg(version, updater->installedVersion())
                       + QStringLiteral("\n\n") + content);
        // The dialog is enlarged for the release notes. A centred download row is added only when
        // a valid address is set.
        updateDialog->setMinimumSize(500, 300);
        if (QPushButton *button = downloadButton(updateDialog, tr("更新"), N::UpdateDownloadButton)) {
            auto *row = new QHBoxLayout;
            row->addStretch();
            row->addWidget(button);
            row->addStretch();
            // The cast relies on both dialog builders giving the dialog a QVBoxLayout.
            static_cast<QVBoxLayout *>(updateDialog->layout())->addLayout(row);
        }
        break;
    }
    }
}

void MainWindow::aboutUsActionClicked()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QString::fromLatin1(N::AboutDialog));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("关于我们"));
    auto *layout = new QVBoxLayout(dialog);
    auto *title = new QLabel(QStringLiteral("Scribo %1").arg(QLatin1String(UPDATE_CHECK_VERSION)), dialog);
    QFont big = title->font();
    // The title font is scaled by one and a half, so 10 points becomes 15.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    auto *text = new QLabel(dialog);
    text->setTextFormat(Qt::PlainText);
    // The text can be selected with the mouse, so it can be copied.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setText(tr("激光雕刻与切割程序。") + QStringLiteral("\n")
                  + tr("文档格式版本 %1 (%2)").arg(QLatin1String(SW_VERSION), QLatin1String(SW_CODENAME))
                  + QStringLiteral("\n\n") + tr("本程序使用以下程序库：") + QStringLiteral("\n")
                  + QStringLiteral("Qt %1 — GNU LGPL 3.0\n").arg(QLatin1String(qVersion()))
                  + QStringLiteral("OpenCV — Apache License 2.0\n")
                  + QStringLiteral("Potrace — GNU GPL 2.0 or later\n")
                  + QStringLiteral("dxflib — GNU GPL 2.0 or later\n") + QStringLiteral("zlib — zlib License"));
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    if (QPushButton *download = downloadButton(dialog, tr("下载页面"), N::AboutDownloadButton))
        buttons->addWidget(download);
    auto *close = new QPushButton(tr("关闭"), dialog);
    connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    dialog->show();
    emit dialogShown(dialog);
}

void MainWindow::openLogFolderActionClicked()
{
    qDebug() << "open log folder";
    // Uses the log file's folder. With no log file, it falls back to the same documents subfolder
    // that dialogFolder uses.
    QString folder = QFileInfo(logFileUrl).absolutePath();
    if (logFileUrl.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        folder = QDir(documents).filePath(QStringLiteral("lumacraft"));
    }
    // The folder is created first so that the file manager has something to open.
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        userDialogs->warning(this, tr("错误"), tr("无法打开日志文件夹：\n%1").arg(QDir::toNativeSeparators(folder)));
}
