// Job commands: save G-code, preview, send and frame. Every one of them makes
// the job through the same path as the command line.
#include "app/mainwindow.h"
#include "common/designunits.h"

#include "app/commandline.h"
#include "app/designnotice.h"
#include "app/jobprogressdialog.h"
#include "app/jobsummary.h"
#include "app/linkstate.h"
#include "app/userdialogs.h"

#include "canvas/scene.h"
#include "canvas/svgview.h"
#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "device/panelmessage.h"
#include "job/joborigin.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include <cmath>

namespace {

// Appends the suffix only when the name has none, so "cut" becomes "cut.gc" while "cut.nc" stays
// as typed. QFileInfo::suffix looks only at the file name, so a dot in a folder name does not
// count.
QString withSuffix(const QString &path, const char *suffix)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + QLatin1String(suffix) : path;
}

// Where jobs start, as the device panel stored it.
JobOrigin storedJobOrigin()
{
    // A fresh QSettings on each call, so every command reads the origin as it is stored at that
    // moment.
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    return readJobOrigin(&settings);
}

} // namespace

// Fills job from the view behind a progress dialog and returns false after telling the user why.
// On success the job has already been placed at the stored origin, so callers must not place it
// again. The list is cleared first so that nothing a caller passed in is mixed with the new
// output.
bool MainWindow::gcodeGenerate(QList<GCodeBuffer> &job)
{
    qDebug() << "gcodeGenerate";
    job.clear();
    const QString failure = generateWithProgressDialog(
        this, [this, &job](const JobProgress &progress) { return generateViewJob(*view, job, progress); });
    if (!failure.isEmpty()) {
        userDialogs->warning(this, tr("错误"), tr("无法生成作业：%1").arg(failure));
        return false;
    }
    // A job whose summary reports no burns is treated like an empty design; it is cleared so
    // callers never hold a job without burns.
    if (!summarizeJob(job).burns) {
        job.clear();
        userDialogs->warning(this, tr("错误"), tr("请添加内容"));
        return false;
    }
    // Placement is given the design's box in millimetres, so the origin is applied relative to the
    // whole design.
    placeJob(job, storedJobOrigin(), designBoxMm());
    return true;
}

// The scene bound is in design units, and every field is divided by DesignUnitsPerMillimetre. With
// 10 units per millimetre, a box at (200, 50) sized 1000 by 400 would become (20, 5) sized 100 by
// 40.
QRectF MainWindow::designBoxMm() const
{
    const QRectF box = view->getScene()->designBound();
    return QRectF(box.x() / DesignUnitsPerMillimetre, box.y() / DesignUnitsPerMillimetre,
                  box.width() / DesignUnitsPerMillimetre, box.height() / DesignUnitsPerMillimetre);
}

// Falls back to (0, 0) when the link knows no position, so head-relative previews and checks then
// behave as if the head stood at zero.
QPointF MainWindow::headForPreview() const
{
    return link->hasPosition() ? link->position() : QPointF();
}

void MainWindow::askLaserMode()
{
    // Cancel is the default button in choose, so Enter does not start the job.
    const bool proceed = userDialogs->choose(
        this, tr("激光模式未打开"),
        tr("任务使用动态功率（M4），但控制板的激光模式未打开（$32=0）。"
           "这样激光头会在每个拐角停下，拐角处会烧得更深。\n\n"
           "可以在控制台发送 $32=1 打开激光模式后再开始。仍然开始任务吗？"),
        tr("仍然开始"), tr("取消"));
    // The answer travels back to the device side as a panel message: 1 to go on and 0 to cancel.
    emit lowerSetMessage(QStringList{panelMessageNumber(LowerLaserModeAnswer, proceed ? 1 : 0)});
}

bool MainWindow::writeGcode(const QString &path, const QList<GCodeBuffer> &job)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write (fewer bytes than the text) or a failed commit therefore leaves any existing
    // file at path as it was.
    const QByteArray text = jobText(job);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        qWarning() << "cannot write the job" << path << file.errorString();
        userDialogs->warning(this, tr("错误"),
                             tr("打开文件失败") + QStringLiteral("\n") + QDir::toNativeSeparators(path)
                                 + QStringLiteral("\n") + file.errorString());
        return false;
    }
    return true;
}

bool MainWindow::saveGcodeClicked()
{
    QString chosen = userDialogs->saveFileName(this, tr("保存 G 代码"), dialogFolder(), tr("G 代码文件 (*.gc)"));
    if (chosen.isEmpty())
        return false;
    // Both the name as returned and the suffixed name go to mayOverwrite, since adding the suffix
    // can point at a different file than the one the dialog showed.
    const QString returned = chosen;
    chosen = withSuffix(chosen, "gc");
    if (!mayOverwrite(returned, chosen))
        return false;
    // The folder is remembered before generation, so it is kept even when generation fails or is
    // refused.
    rememberFolder(chosen);
    QList<GCodeBuffer> job;
    if (!gcodeGenerate(job))
        return false;
    return writeGcode(chosen, job);
}

// Builds the same placed job as a send, then shows a non-modal preview with time, lengths and
// extent. Returns the dialog, or nullptr when no job could be made; the user has already been
// warned in that case.
QDialog *MainWindow::previewClicked()
{
    qDebug() << "preview started";
    QList<GCodeBuffer> job;
    if (!gcodeGenerate(job))
        return nullptr;
    // A job that starts at the head is shown where the head last stood.
    if (storedJobOrigin().mode == JobOriginMode::HeadPosition)
        shiftJobRecords(job, headForPreview().x(), headForPreview().y());
    // This summary passes storedMachineLimits, so estimatedSeconds depends on them. It is taken
    // after the head shift, so the extent shown is where the job would burn.
    const JobSummary summary = summarizeJob(job, storedMachineLimits());
    // The time is rounded to whole seconds and split into hours, minutes and seconds. For example,
    // 3725 s shows as 1:02:05, with hours unpadded and minutes and seconds padded to two digits.
    const qint64 seconds = std::llround(summary.estimatedSeconds);
    QString text = tr("预计时间 %1:%2:%3　切割 %4 mm　空移 %5 mm")
                       .arg(seconds / 3600)
                       .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                       .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                       .arg(summary.cutLengthMm, 0, 'f', 0)
                       .arg(summary.travelLengthMm, 0, 'f', 0);
    const QRectF &e = summary.extentMm;
    text += QStringLiteral("\n")
        + tr("范围 X %1 … %2 mm, Y %3 … %4 mm（工作区域 %5 × %6 mm）")
              .arg(e.left(), 0, 'f', 1)
              .arg(e.right(), 0, 'f', 1)
              .arg(e.top(), 0, 'f', 1)
              .arg(e.bottom(), 0, 'f', 1)
              .arg(areaWidthMm, 0, 'g', 6)
              .arg(areaHeightMm, 0, 'g', 6);
    // A job outside the area only adds a warning line; the preview still opens.
    if (!jobFitsWorkArea(summary, areaWidthMm, areaHeightMm))
        text += QStringLiteral("\n") + tr("注意：作业超出工作区域！");
    auto *dialog = qobject_cast<QDialog *>(createJobPreview(job, tr("打印预览"), text, QSizeF(areaWidthMm, areaHeightMm)));
    // Reparented to the main window with the Dialog flag kept, so it remains a separate top-level
    // window that is deleted along with the main window.
    dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
    dialog->setObjectName(QString::fromLatin1(ObjectNames::Window::PreviewDialog));
    dialog->show();
    // What the job could not honour (unsupported content, head outside the
    // work area) is told over the preview, as the command line's preview does.
    showDesignReport(dialog, view->jobReport);
    emit dialogShown(dialog);
    return dialog;
}

bool MainWindow::refuseWhileJobRuns()
{
    if (!link->isJobRunning())
        return false;
    userDialogs->warning(this, tr("正在打印"), tr("作业正在进行，请等待它结束或先停止它。"));
    return true;
}

// A head-relative job is checked where the head stands. For example, an extent of 0 to 50 mm with
// the head at (100, 20) is checked as X 100 to 150 and Y 20 to 70. Returns true without asking
// when the job fits; otherwise returns the user's choice.
bool MainWindow::confirmWorkArea(const QList<GCodeBuffer> &job)
{
    JobSummary summary = summarizeJob(job);
    if (storedJobOrigin().mode == JobOriginMode::HeadPosition)
        summary.extentMm.translate(headForPreview());
    if (jobFitsWorkArea(summary, areaWidthMm, areaHeightMm))
        return true;
    const QRectF &e = summary.extentMm;
    return userDialogs->confirm(this, tr("超出工作区域"),
                                tr("作业超出工作区域（%1 × %2 mm）：X %3 … %4 mm, Y %5 … %6 mm。仍然继续？")
                                    .arg(areaWidthMm, 0, 'g', 6)
                                    .arg(areaHeightMm, 0, 'g', 6)
                                    .arg(e.left(), 0, 'f', 1)
                                    .arg(e.right(), 0, 'f', 1)
                                    .arg(e.top(), 0, 'f', 1)
                                    .arg(e.bottom(), 0, 'f', 1));
}

bool MainWindow::refuseWhileInAlarm()
{
    if (!link->inAlarm())
        return false;
    userDialogs->warning(this, tr("机器报警"),
                         tr("机器处于报警状态，位置可能已丢失。请先复位（$H）或解锁（$X）。"));
    return true;
}

// The checks run in order: running job, connection, alarm, then generation and the area
// confirmation. Each refusal returns false before anything is emitted.
bool MainWindow::sendLowerGcode()
{
    if (refuseWhileJobRuns())
        return false;
    if (!link->isConnected()) {
        userDialogs->warning(this, tr("错误"), tr("设备未连接。"));
        return false;
    }
    if (refuseWhileInAlarm())
        return false;
    QList<GCodeBuffer> job;
    if (!gcodeGenerate(job) || !confirmWorkArea(job))
        return false;
    // Reached only after every check has passed, just before one of the two signals goes out.
    link->jobHandedOver();
    // The head-relative path has its own signal because the job's coordinates are then relative to
    // the head, as confirmWorkArea assumes.
    if (storedJobOrigin().mode == JobOriginMode::HeadPosition)
        emit lowerSetGcodeAtHead(job);
    else
        emit lowerSetGcode(job);
    return true;
}

// In scene design units, not millimetres; sendLowerFrame converts it only for the area check.
QRectF MainWindow::frameBounds() const
{
    return view->getScene()->getChildItemBound();
}

// Same refusals as sendLowerGcode, but it outlines the scene bound instead of generating a job, so
// no progress dialog is shown.
bool MainWindow::sendLowerFrame()
{
    if (refuseWhileJobRuns())
        return false;
    if (!link->isConnected()) {
        userDialogs->warning(this, tr("错误"), tr("设备未连接。"));
        return false;
    }
    if (refuseWhileInAlarm())
        return false;
    QRectF bounds = frameBounds();
    // Refused only when both sides are zero or negative, so a line with zero width but some height
    // still frames. Non-finite sizes are refused too.
    if ((bounds.width() <= 0 && bounds.height() <= 0) || !std::isfinite(bounds.width())
        || !std::isfinite(bounds.height())) {
        userDialogs->warning(this, tr("错误"), tr("请添加内容"));
        return false;
    }
    // The frame goes where the job will burn: shifted as the whole design is.
    const JobOrigin origin = storedJobOrigin();
    // originShift gets the same origin and design box that gcodeGenerate passes to placeJob. Its
    // millimetre result is scaled up to design units because the bounds stay in design units for
    // the emitted signal.
    const QPointF shift = originShift(origin, designBoxMm());
    bounds.translate(shift * DesignUnitsPerMillimetre);
    const bool atHead = origin.mode == JobOriginMode::HeadPosition;
    // A millimetre copy is made for the area check and the message; bounds itself is what gets
    // emitted.
    QRectF mm(bounds.x() / DesignUnitsPerMillimetre, bounds.y() / DesignUnitsPerMillimetre,
              bounds.width() / DesignUnitsPerMillimetre, bounds.height() / DesignUnitsPerMillimetre);
    // As in confirmWorkArea, a head-relative frame is checked where the head stands.
    if (atHead)
        mm.translate(headForPreview());
    JobSummary summary;
    // A summary with only the extent set lets jobFitsWorkArea judge a frame that has no job.
    summary.extentMm = mm;
    if (!jobFitsWorkArea(summary, areaWidthMm, areaHeightMm)
        && !userDialogs->confirm(this, tr("超出工作区域"),
                                 tr("边框超出工作区域（%1 × %2 mm）：X %3 … %4 mm, Y %5 … %6 mm。仍然继续？")
                                     .arg(areaWidthMm, 0, 'g', 6)
                                     .arg(areaHeightMm, 0, 'g', 6)
                                     .arg(mm.left(), 0, 'f', 1)
                                     .arg(mm.right(), 0, 'f', 1)
                                     .arg(mm.top(), 0, 'f', 1)
                                     .arg(mm.bottom(), 0, 'f', 1)))
        return false;
    if (atHead)
        emit lowerSetFrameAtHead(bounds);
    else
        emit lowerSetFrame(bounds);
    return true;
}
