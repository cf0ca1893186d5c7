#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
#include <QNetworkReply>
class QTimer;

// Compares dotted version numbers part by part as integers, missing parts
// counting as 0 ("0.3.3.1" is newer than "0.3.3", "0.10" newer than "0.9").
// Negative, zero or positive like strcmp. A part that is no number counts as 0.
int compareVersions(const QString &a, const QString &b);

// A dotted version of up to eight non-negative integer parts ("1", "0.3.3").
bool isVersionText(const QString &text);

// The two attributes of an update manifest's document element.
struct UpdateManifest
{
    bool valid = false;
    QString version;
    QString content;
    QString error; // why the manifest is unusable
};

// Reads a manifest from memory: an XML document whose root carries "version"
// (a dotted version) and "content" (the text shown to the user).
UpdateManifest parseUpdateManifest(const QByteArray &bytes);

// Asks the update server, asynchronously on the calling thread, whether a
// newer version than the installed one is published. One check at a time;
// every check ends with exactly one finished() signal, unless cancelled.
class Updater : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        NotConfigured, // no manifest address is set
        NewerAvailable,
        UpToDate,
        NoNetwork,     // the host could not be reached at all
        CouldNotCheck, // reached, but no usable answer (refused, time-out, bad manifest, ...)
    };
    Q_ENUM(Outcome)

    static constexpr int DefaultTimeoutMs = 15000;
    // Manifests are a few hundred bytes; anything far larger is not one.
    static constexpr qint64 MaxManifestBytes = 64 * 1024;
    // The update text shown to the user is cut after this many characters.
    static constexpr int MaxContentChars = 2000;

    explicit Updater(const QString &installedVersion, QObject *parent = nullptr);
    ~Updater() override;

    // Only https addresses are used, never with credentials in them. Tests
    // may also allow file: and http on the loopback interface.
    void setAllowLocalAddresses(bool allow) { allowLocal = allow; }
    void setTimeoutMs(int milliseconds) { timeoutMs = milliseconds; }
    bool isAcceptableAddress(const QUrl &url, QString *why = nullptr) const;

    // Starts a check of the manifest at `url`. False when a check is already
    // running (nothing else happens). An empty url ends at once with
    // NotConfigured, an unacceptable one with CouldNotCheck.
    bool check(const QUrl &url);
    bool isChecking() const { return reply != nullptr || pendingFinish; }
    // Abandons a running check without any finished() signal.
    void cancel();

    QString installedVersion() const { return installed; }

signals:
    // publishedVersion and content are empty unless a manifest was read;
    // detail explains a failure in words for the log and the user.
    void finished(Updater::Outcome outcome, const QString &publishedVersion, const QString &content,
                  const QString &detail);

private:
    void replyDone();
    void timedOut();
    void finishLater(Outcome outcome, const QString &version, const QString &content, const QString &detail);

    QString installed;
    QNetworkAccessManager *manager = nullptr;
    QPointer<QNetworkReply> reply;
    QTimer *timer = nullptr;
    QByteArray body;
    bool timedOutFlag = false;
    bool tooLarge = false;
    bool pendingFinish = false;
    bool allowLocal = false;
    int generation = 0;
    int timeoutMs = DefaultTimeoutMs;
};
