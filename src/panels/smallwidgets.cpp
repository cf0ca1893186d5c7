/*
 * Small widgets and a wheel filter shared by the panels. ScrollText shows one line with two
 * labels. setCurrentText moves the old text into the outgoing label and the new text into the
 * incoming one, then runs two geometry animations whose rectangles come from the frame's size. A
 * resize during a slide waits in pendingSize until the incoming slide ends or the next slide
 * starts, and a timer feeds setCurrentText from the cycling list. guardWheel installs one
 * application-wide filter that passes the wheel events of unfocused widgets to their parent.
 */
#include "panels/smallwidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

LineSeparator::LineSeparator(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::HLine | QFrame::Plain);
    setLineWidth(3);
    setStyleSheet(QStringLiteral("QFrame {color: #D0D3D4 }"));
}

ScrollContext::ScrollContext(QWidget *parent)
    : QScrollArea(parent)
{
    setBackgroundRole(QPalette::Window);
    setFrameShadow(QFrame::Plain);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);

    contentWidget = new QWidget(this);
    contentWidget->setObjectName(QStringLiteral("techarea"));
    contentWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    contentLayout = new QVBoxLayout(contentWidget);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setAlignment(Qt::AlignTop);
    setWidget(contentWidget);
}

void ScrollContext::addWidget(QWidget *widget)
{
    contentLayout->addWidget(widget);
}

void ScrollContext::setLayoutAlignment(Qt::Alignment alignment)
{
    contentLayout->setAlignment(alignment);
}

ScrollText::ScrollText(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    outLabel = new QLabel(this);
    inLabel = new QLabel(this);
    for (QLabel *label : {outLabel, inLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(10, 0, 10, 0);
        label->hide();
    }
    outAnimation = new QPropertyAnimation(outLabel, "geometry", this);
    inAnimation = new QPropertyAnimation(inLabel, "geometry", this);
    outAnimation->setDuration(300);
    inAnimation->setDuration(300);
    cyclingTimer = new QTimer(this);
    connect(cyclingTimer, &QTimer::timeout, this, &ScrollText::showNextCyclingText);
    connect(inAnimation, &QPropertyAnimation::finished, this, [this]() {
        if (pendingSize.isValid()) {
            setAnimationRects(pendingSize);
            inLabel->setGeometry(0, 0, pendingSize.width(), pendingSize.height());
            pendingSize = QSize();
        }
    });
}

void ScrollText::setCurrentText(const QString &text)
{
    // When nothing is on display yet, the text is placed at once without a slide; an empty text
    // keeps the next call on this path too.
    if (inLabel->text().isEmpty()) {
        inLabel->setGeometry(0, 0, width(), height());
        outLabel->setText(text);
        inLabel->setText(text);
        if (inLabel->isHidden())
            inLabel->show();
        return;
    }
    outLabel->setText(inLabel->text());
    inLabel->setText(text);
    if (outLabel->isHidden())
        outLabel->show();
    if (inLabel->isHidden())
        inLabel->show();
    // Both slides are stopped and restarted from their start rectangles, so a text that arrives
    // mid-slide begins a fresh slide instead of continuing the old one.
    outAnimation->stop();
    inAnimation->stop();
    if (pendingSize.isValid()) {
        setAnimationRects(pendingSize);
        pendingSize = QSize();
    }
    outAnimation->start();
    inAnimation->start();
}

QString ScrollText::currentText() const
{
    return inLabel->text();
}

void ScrollText::clearString()
{
    cyclingTimer->stop();
    cyclingTexts.clear();
    cyclingIndex = 0;
}

void ScrollText::setCyclingTexts(const QStringList &texts, int intervalMs)
{
    cyclingTexts = texts;
    cyclingIndex = 0;
    if (texts.isEmpty()) {
        cyclingTimer->stop();
        return;
    }
    // A zero or negative interval becomes 1 ms, and the first text appears after one interval, not
    // at once.
    cyclingTimer->start(qMax(1, intervalMs));
}

void ScrollText::showNextCyclingText()
{
    if (cyclingTexts.isEmpty())
        return;
    // With three texts the index runs 0, 1, 2 and then wraps to 0.
    cyclingIndex %= cyclingTexts.size();
    setCurrentText(cyclingTexts.at(cyclingIndex));
    ++cyclingIndex;
}

void ScrollText::setAnimationRects(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    outAnimation->setStartValue(QRect(0, 0, w, h));
    outAnimation->setEndValue(QRect(0, -h, w, h));
    // The incoming label starts two heights below and the outgoing one ends one height above: with
    // h = 20 they travel from y = 40 to 0 and from 0 to -20.
    inAnimation->setStartValue(QRect(0, 2 * h, w, h));
    inAnimation->setEndValue(QRect(0, 0, w, h));
}

void ScrollText::resizeEvent(QResizeEvent *event)
{
    const bool sliding = inAnimation->state() == QAbstractAnimation::Running
        || outAnimation->state() == QAbstractAnimation::Running;
    if (sliding) {
        pendingSize = event->size();
    } else {
        pendingSize = QSize();
        setAnimationRects(event->size());
        // Only the incoming label is resized; the outgoing one keeps the rectangle its last slide
        // left it in.
        if (!inLabel->isHidden())
            inLabel->setGeometry(0, 0, event->size().width(), event->size().height());
    }
    QFrame::resizeEvent(event);
}

FontComboBox::FontComboBox(QWidget *parent)
    : QFontComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

bool FontComboBox::event(QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // Only a list-view pop-up is sized; list->window() is the pop-up's container, fixed to the
        // box's width and 400 pixels high.
        if (auto *list = qobject_cast<QListView *>(view())) {
            QWidget *popup = list->window();
            popup->setFixedWidth(width());
            popup->setFixedHeight(400);
        }
    }
    // Skips the font combo box's own resize handling, which widens the pop-up.
    return QComboBox::event(event);
}

void FontComboBox::wheelEvent(QWheelEvent *event)
{
    // Ignored, so the wheel event goes on to the parent widget.
    event->ignore();
}

namespace {

class WheelGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && !widget->hasFocus()) {
                // The scroll area around the panel scrolls instead.
                if (QWidget *parent = widget->parentWidget())
                    QCoreApplication::sendEvent(parent, event);
                // The event is consumed even when there is no parent, so an unfocused widget never
                // acts on the wheel.
                return true;
            }
        }
        return false;
    }
};

} // namespace

void guardWheel(QWidget *widget)
{
    // One guard serves every widget; it is created on first use and owned by the application
    // object.
    static WheelGuard *guard = nullptr;
    if (!guard)
        guard = new WheelGuard(qApp);
    // With strong focus a wheel turn does not give focus, so the widget must be clicked or tabbed
    // to before the wheel changes it.
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(guard);
}
