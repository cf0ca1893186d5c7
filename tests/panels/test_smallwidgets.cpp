/*
 * Tests for ScrollText, FontComboBox and ScrollContext, observed through Qt's public API: the
 * child QLabels and QPropertyAnimations of ScrollText, the popup window of the font box, and the
 * inner widget and layout of the scroll area. Timed text cycling is checked by polling with QTRY,
 * and a second widget started at the same pace serves as a clock for what must not happen.
 */
#include "common/testenvironment.h"
#include "panels/smallwidgets.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPropertyAnimation>
#include <QtTest>

class TestSmallWidgets : public QObject
{
    Q_OBJECT

private:
    static QList<QLabel *> labels(ScrollText &text) { return text.findChildren<QLabel *>(); }
    // Counts the animations in Running state; each bool adds 0 or 1.
    static int runningAnimations(ScrollText &text)
    {
        int running = 0;
        for (auto *animation : text.findChildren<QPropertyAnimation *>())
            running += animation->state() == QAbstractAnimation::Running;
        return running;
    }

private slots:
    void firstTextShowsAtOnceThenSlides()
    {
        ScrollText text;
        text.resize(200, 30);
        text.show();
        text.setCurrentText(QStringLiteral("one"));
        QCOMPARE(text.currentText(), QStringLiteral("one"));
        // The first text appears without an animation.
        QCOMPARE(runningAnimations(text), 0);
        text.setCurrentText(QStringLiteral("one")); // the same text still slides
        // Every later call starts two animations, even when the text is the same.
        QCOMPARE(runningAnimations(text), 2);
        text.setCurrentText(QStringLiteral("two"));
        QCOMPARE(text.currentText(), QStringLiteral("two"));
    }

    void resizeDuringSlideAffectsNextSlide()
    {
        ScrollText text;
        text.resize(200, 30);
        text.show();
        text.setCurrentText(QStringLiteral("one"));
        text.setCurrentText(QStringLiteral("two"));
        // The slide just started owns exactly two animations, both checked below.
        auto animations = text.findChildren<QPropertyAnimation *>();
        QCOMPARE(animations.size(), 2);
        const QVariant runningEnd = animations.first()->endValue();
        // A resize during a slide leaves the running animations' end values at the old 200 px
        // width.
        text.resize(300, 40);
        for (QPropertyAnimation *animation : animations)
            QVERIFY(animation->endValue().toRect().width() == 200);
        QCOMPARE(animations.first()->endValue(), runningEnd);
        // The next slide takes the new size: width 300 in the end rectangle and height 40 in the
        // start rectangle.
        text.setCurrentText(QStringLiteral("three"));
        for (QPropertyAnimation *animation : animations) {
            QCOMPARE(animation->endValue().toRect().width(), 300);
            QCOMPARE(animation->startValue().toRect().height(), 40);
        }
    }

    void clearStringKeepsTextAndStopsCycling()
    {
        ScrollText text;
        text.resize(200, 30);
        text.setCurrentText(QStringLiteral("shown"));
        // Cycling between two texts at an interval of 5; clearString below must stop it.
        text.setCyclingTexts({QStringLiteral("a"), QStringLiteral("b")}, 5);
        // A witness started after it at the same pace: once the witness has
        // moved on twice, the cleared one would have moved on too.
        ScrollText witness;
        witness.resize(200, 30);
        witness.setCyclingTexts({QStringLiteral("a"), QStringLiteral("b")}, 5);
        text.clearString();
        QTRY_COMPARE(witness.currentText(), QStringLiteral("a"));
        QTRY_COMPARE(witness.currentText(), QStringLiteral("b"));
        QCOMPARE(text.currentText(), QStringLiteral("shown"));
    }

    void cyclingWrapsRound()
    {
        ScrollText text;
        text.resize(200, 30);
        // With an interval of 1, "a" follows "b" again, so cycling starts over after the last
        // entry.
        text.setCyclingTexts({QStringLiteral("a"), QStringLiteral("b")}, 1);
        QTRY_COMPARE(text.currentText(), QStringLiteral("a"));
        QTRY_COMPARE(text.currentText(), QStringLiteral("b"));
        QTRY_COMPARE(text.currentText(), QStringLiteral("a"));
    }

    void markupIsShownAsText()
    {
        ScrollText text;
        // The text contains markup; every label must use PlainText, so the tags are shown as
        // written.
        text.setCurrentText(QStringLiteral("<b>port</b>"));
        for (QLabel *label : labels(text))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void fontPopupKeepsBoxWidth()
    {
        FontComboBox box;
        box.resize(137, 30);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *view = qobject_cast<QListView *>(box.view());
        QVERIFY(view);
        // The popup window takes the box's 137 px width and a fixed 400 px height.
        QCOMPARE(view->window()->width(), 137);
        QCOMPARE(view->window()->height(), 400);
        box.resize(211, 30);
        // The popup width follows a resize of the box without the popup being opened again.
        QCOMPARE(view->window()->width(), 211);
    }

    void fontWheelChangesNothing()
    {
        FontComboBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setCurrentIndex(2);
        const QString family = box.currentFont().family();
        // One notch (-120) of the wheel over the box must not change the chosen font.
        QWheelEvent wheel(QPointF(5, 5), box.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&box, &wheel);
        QCOMPARE(box.currentFont().family(), family);
    }

    void scrollContextHoldsPanelAtTop()
    {
        ScrollContext context;
        auto *panel = new QLabel(QStringLiteral("panel"));
        context.addWidget(panel);
        // The content widget is named "techarea", becomes the added panel's parent and aligns its
        // layout to the top, so a short panel stays at the top.
        QVERIFY(context.widgetResizable());
        QCOMPARE(context.widget()->objectName(), QStringLiteral("techarea"));
        QCOMPARE(panel->parentWidget(), context.widget());
        QCOMPARE(context.widget()->layout()->alignment(), Qt::AlignTop);
    }
};

SCRIBO_TEST_MAIN(TestSmallWidgets)
#include "test_smallwidgets.moc"
