// Files dropped on the design view.

#include "canvas/designview.h"

#include "canvas/scene.h"
#include "canvas/svgview.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

void DesignView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void DesignView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void DesignView::dropEvent(QDropEvent *event)
{
    if (!event->mimeData() || !event->mimeData()->hasUrls())
        return;
    const QList<QUrl> urls = event->mimeData()->urls();
    qDebug() << "dropped" << urls;
    event->acceptProposedAction();
    Scene *scene = view ? view->getScene() : nullptr;
    if (!scene)
        return;
    for (const QUrl &url : urls) {
        // Nothing is ever fetched: what is not a local file is left out, the rest still comes in.
        const QString path = url.toLocalFile();
        if (path.isEmpty()) {
            qWarning().noquote() << "dropped item is not a local file, skipped:" << url.toString();
            continue;
        }
        const Scene::ImportOutcome outcome = scene->importFile(path);
        if (outcome.message.isEmpty())
            continue;
        // One message per file; not modal to the application, so further files and work go on.
        auto *box = new QMessageBox(outcome.added ? QMessageBox::Information : QMessageBox::Warning,
                                    tr("Scribo"), outcome.message, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("importMessage"));
        box->setTextFormat(Qt::PlainText); // the message quotes the file
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}
