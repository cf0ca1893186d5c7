#pragma once

#include <QWidget>

class GcodeView;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

// Plays a previewed job back: a slider over the job's estimated time, a play
// button that runs the head's marker along the job, and the time elapsed and
// left at the slider's point.
class PreviewPlayback : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewPlayback(GcodeView *view, QWidget *parent = nullptr);

    // Slider steps over the whole job.
    static constexpr int steps = 1000;
    // A playback takes at most this long, however long the job.
    static constexpr double longestPlaySeconds = 20;

    bool isPlaying() const;
    // The time in the job the slider stands for, seconds.
    double seconds() const;

    // Takes the view's newly drawn job: back to its end, the whole job shown.
    void refresh();

public slots:
    void play();
    void pause();

private:
    void showTime(int step);
    void advance();

    GcodeView *mView;
    QSlider *mSlider;
    QPushButton *mPlay;
    QLabel *mTime;
    QTimer *mTimer;
    double mPlayed = 0; // seconds into the job while playing
};
