#include "app/designnotice.h"

#include "document/designreport.h"

#include <QCoreApplication>
#include <QMessageBox>

bool showDesignReport(QWidget *parent, const DesignReport &report)
{
    if (report.isEmpty())
        return false;
    // Shown without blocking: the design is open behind it.
    auto *box = new QMessageBox(QMessageBox::Information, QCoreApplication::translate("DesignNotice", "设计提示"),
                                report.noticeText(), QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("designNotice"));
    box->setTextFormat(Qt::PlainText); // names from the file are shown as written
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return true;
}
