#pragma once

#include <QFontComboBox>
#include <QFrame>
#include <QScrollArea>
#include <QSize>
#include <QStringList>

class QLabel;
class QPropertyAnimation;
class QTimer;
class QVBoxLayout;

// A thin horizontal line between the rows of a panel.
class LineSeparator : public QFrame
{
    Q_OBJECT
public:
    explicit LineSeparator(QWidget *parent = nullptr);
};

// Holds a whole panel in a dock: the panel sits at the top and a scroll bar
// appears only when the dock is shorter than the panel.
class ScrollContext : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollContext(QWidget *parent = nullptr);

    void addWidget(QWidget *widget);
    void setLayoutAlignment(Qt::Alignment alignment);

private:
    QWidget *contentWidget = nullptr;
    QVBoxLayout *contentLayout = nullptr;
};

// A one-line status display: a new text slides in from below while the old one
// leaves upwards. Texts are shown as plain text, never as markup, because they
// may come from the controller or a port name.
class ScrollText : public QFrame
{
    Q_OBJECT
public:
    explicit ScrollText(QWidget *parent = nullptr);

    void setCurrentText(const QString &text);
    QString currentText() const;
    // Forgets the cycling list; the text on display stays.
    void clearString();
    // Texts shown one after the other, every intervalMs, wrapping round.
    void setCyclingTexts(const QStringList &texts, int intervalMs);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showNextCyclingText();
    void setAnimationRects(const QSize &size);

    // A resize during a slide takes effect with the next slide.
    QSize pendingSize;

    QLabel *outLabel = nullptr;
    QLabel *inLabel = nullptr;
    QPropertyAnimation *outAnimation = nullptr;
    QPropertyAnimation *inAnimation = nullptr;
    QStringList cyclingTexts;
    int cyclingIndex = 0;
    QTimer *cyclingTimer = nullptr;
};

// A font chooser whose pop-up list keeps the width of the box and ignores the
// mouse wheel, so scrolling over a panel never changes the font.
class FontComboBox : public QFontComboBox
{
    Q_OBJECT
public:
    explicit FontComboBox(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

// Spin boxes, sliders and lists of a panel react to the mouse wheel only while
// they have the keyboard focus: a scroll over the panel must never change a
// value (and so never write a machine setting). Installs a guard on `widget`.
void guardWheel(QWidget *widget);
