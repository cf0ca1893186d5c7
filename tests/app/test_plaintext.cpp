/*
 * Checks that text coming from a file is shown literally in message boxes and canvas tool tips,
 * never read as markup. Each test passes the Crafted markup string through a dialog, the design
 * report notice or an element id. It then reads back what the widget would display and compares
 * that with the string unchanged.
 */
#include "app/designnotice.h"
#include "app/userdialogs.h"
#include "canvas/domtreeview.h"
#include "canvas/scene.h"
#include "common/testenvironment.h"
#include "document/designreport.h"
#include "canvas/svgview.h"

#include <QFile>
#include <QGraphicsItem>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <functional>

namespace {

// Markup a crafted file or controller may carry: a heading, a link and a
// local picture.
const QString Crafted = QStringLiteral("<h1>Heading</h1><a href='https://example.invalid'>link</a>"
                                       "<img src='/usr/share/pixmaps/debian-logo.png'>");

// What the label of a message box shows.
QString shownText(QMessageBox *box)
{
    // Gives the label text only when the label is set to plain text; a label that would render
    // markup yields an empty string, so the comparison with Crafted fails.
    const QLabel *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    return label && label->textFormat() == Qt::PlainText ? label->text() : QString();
}

} // namespace

class TestPlainText : public QObject
{
    Q_OBJECT

private slots:
    void messagesShowFileTextAsWritten_data()
    {
        // Picks one of four message paths: rows 0 to 2 drive UserDialogs methods, row 3 the free
        // function showPlainMessage.
        QTest::addColumn<int>("kind");
        QTest::newRow("warning") << 0;
        QTest::newRow("information") << 1;
        QTest::newRow("confirmation") << 2;
        QTest::newRow("plain message") << 3;
    }

    void messagesShowFileTextAsWritten()
    {
        QFETCH(int, kind);
        UserDialogs dialogs;
        QString seen;
        Qt::TextFormat format = Qt::AutoText;
        // The box is modal: it is looked at from inside its own event loop.
        QTimer::singleShot(0, this, [&]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            format = box->textFormat();
            seen = shownText(box);
            // Rejecting ends the modal loop, so the dialog call in the switch returns and the
            // checks below can run.
            box->reject();
        });
        switch (kind) {
        case 0: dialogs.warning(nullptr, QStringLiteral("t"), Crafted); break;
        case 1: dialogs.information(nullptr, QStringLiteral("t"), Crafted); break;
        case 2: dialogs.confirm(nullptr, QStringLiteral("t"), Crafted); break;
        default: showPlainMessage(nullptr, QMessageBox::Warning, QStringLiteral("t"), Crafted); break;
        }
        // Both the box's text format and its label's content are checked: the box must be plain
        // text and the label must hold the string unaltered.
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(seen, Crafted);
    }

    void designNoticeShowsNamesAsWritten()
    {
        DesignReport report;
        report.count(QStringLiteral("image (linked file not found: %1)").arg(Crafted));
        QWidget parent;
        // The notice is looked up as a child of parent after the call returns, so it stays open
        // until the close below.
        QVERIFY(showDesignReport(&parent, report));
        auto *box = parent.findChild<QMessageBox *>(QStringLiteral("designNotice"));
        QVERIFY(box);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY(shownText(box).contains(Crafted));
        box->close();
    }

    void itemToolTipShowsTheIdAsWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.svg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The id is escaped for XML so that, once parsed, the attribute value is exactly Crafted.
        file.write("<svg xmlns='http://www.w3.org/2000/svg'><g><rect id=\"" + Crafted.toHtmlEscaped().toUtf8()
                   + "\" width='5' height='5'/></g></svg>");
        file.close();
        SVGView view;
        QVERIFY(view.load(path));
        DomTreeView walk(QSize(256, 256));
        walk.setView(&view);
        walk.expandAll();
        QString tip;
        // Keeps the last non-empty tool tip found among all scene items.
        for (QGraphicsItem *item : view.getScene()->items()) {
            if (!item->toolTip().isEmpty())
                tip = item->toolTip();
        }
        QVERIFY(!tip.isEmpty());
        // What a tool tip shows is its text read as markup when it looks like markup.
        QTextDocument shown;
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        // Passes when the tip is either escaped markup or plain text that Qt would not take for
        // rich text.
        QCOMPARE(shown.toPlainText(), Crafted);
    }
};

SCRIBO_TEST_MAIN(TestPlainText)
#include "test_plaintext.moc"
