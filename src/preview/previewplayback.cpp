/*
 * Drives a GcodeView's playback from a slider of `steps` positions, a play/pause button and a
 * label of time elapsed and left. A slider position maps linearly onto the view's estimated
 * seconds, and moving it sets the view's playback time. While playing, a timer firing every
 * frameMs advances mPlayed and moves the slider with its signals blocked, so the view is set once
 * per frame, from the exact time. The last step stands for the end, where the view is told -1 and
 * shows the whole job again.
 */
#include "preview/previewplayback.h"

#include "preview/gcodeview.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Timer interval in milliseconds, 25 frames a second.
constexpr int frameMs = 40;

// Rounds to whole seconds, negatives to zero: 125 s gives "2:05", and from an hour on 3725 s gives
// "1:02:05".
QString clock(double seconds)
{
    const qint64 s = std::llround(std::max(0.0, seconds));
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3").arg(s / 3600).arg((s / 60) % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10,
                                                                                                     QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

PreviewPlayback::PreviewPlayback(GcodeView *view, QWidget *parent)
    : QWidget(parent)
    , mView(view)
    , mSlider(new QSlider(Qt::Horizontal, this))
    , mPlay(new QPushButton(tr("播放"), this))
    , mTime(new QLabel(this))
    , mTimer(new QTimer(this))
{
    mSlider->setObjectName(QStringLiteral("previewPlaybackSlider"));
    mPlay->setObjectName(QStringLiteral("previewPlayButton"));
    mTime->setObjectName(QStringLiteral("previewPlaybackTime"));
    mSlider->setRange(0, steps);
    mSlider->setValue(steps);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mPlay);
    layout->addWidget(mSlider, 1);
    layout->addWidget(mTime);
    mTimer->setInterval(frameMs);

    // Fires for user drags and unblocked setValue calls; the timer's own moves are blocked and set
    // the view themselves.
    connect(mSlider, &QSlider::valueChanged, this, [this](int step) {
        showTime(step);
        // At the end the whole job shows again.
        mView->setPlaybackSeconds(step >= steps ? -1.0 : seconds());
    });
    // Pressing the slider stops the timer so it does not pull the slider away from the drag.
    connect(mSlider, &QSlider::sliderPressed, this, &PreviewPlayback::pause);
    connect(mPlay, &QPushButton::clicked, this, [this] { isPlaying() ? pause() : play(); });
    connect(mTimer, &QTimer::timeout, this, &PreviewPlayback::advance);
    showTime(steps);
}

void PreviewPlayback::refresh()
{
    pause();
    // Blocked so the reset reaches neither showTime nor the view through valueChanged; the label
    // is set just below.
    const QSignalBlocker quiet(mSlider);
    mSlider->setValue(steps);
    showTime(steps);
}

bool PreviewPlayback::isPlaying() const
{
    return mTimer->isActive();
}

double PreviewPlayback::seconds() const
{
    // Linear: with 600 s estimated, value 250 stands for 150 s.
    return mView->estimatedSeconds() * mSlider->value() / steps;
}

void PreviewPlayback::play()
{
    // Also false for NaN, so a job without a usable estimate never starts the timer.
    if (!(mView->estimatedSeconds() > 0))
        return;
    // From the start again once the end was reached.
    mPlayed = mSlider->value() >= steps ? 0.0 : seconds();
    mSlider->setValue(int(std::floor(mPlayed / mView->estimatedSeconds() * steps)));
    mView->setPlaybackSeconds(mPlayed);
    mPlay->setText(tr("暂停"));
    mTimer->start();
}

void PreviewPlayback::pause()
{
    mTimer->stop();
    mPlay->setText(tr("播放"));
}

void PreviewPlayback::advance()
{
    const double total = mView->estimatedSeconds();
    // In the job's own time, sped up for a long job.
    const double speed = std::max(1.0, total / longestPlaySeconds);
    mPlayed = std::min(total, mPlayed + speed * frameMs / 1000.0);
    const QSignalBlocker quiet(mSlider);
    // Floored, so the slider reaches `steps` only once mPlayed reaches the total.
    mSlider->setValue(total > 0 ? int(std::floor(mPlayed / total * steps)) : steps);
    showTime(mSlider->value());
    if (mPlayed >= total) {
        pause();
        // The explicit calls below show the whole job even when the slider already stands at
        // `steps` and emits no valueChanged.
        mSlider->setValue(steps);
        mView->setPlaybackSeconds(-1);
        showTime(steps);
        return;
    }
    mView->setPlaybackSeconds(mPlayed);
}

void PreviewPlayback::showTime(int step)
{
    const double total = mView->estimatedSeconds();
    // While playing the label uses mPlayed, not the slider step, so it is not rounded to a
    // thousandth of the job.
    const double at = isPlaying() ? mPlayed : total * step / steps;
    mTime->setText(tr("已用 %1　剩余 %2").arg(clock(at), clock(total - at)));
}
