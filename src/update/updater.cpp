/*
 * Asks a server for an update manifest and reports one outcome. check() vets the address, starts a
 * GET and gathers the body as it arrives, aborting past MaxManifestBytes; a single-shot timer
 * aborts a reply that takes too long. replyDone sorts the ending into an outcome, parses the
 * manifest and compares versions. Every result, including ones known inside check(), goes through
 * finishLater, which emits finished() on a later event-loop turn and only if `generation` has not
 * moved since, so cancel() silences a result already queued.
 */
#include "update/updater.h"

#include "document/svgdomparse.h"

#include <QDomDocument>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QtDebug>

#include <algorithm>

// Worked: "0.10" against "0.9" compares 10 with 9 and gives 1; "1.0" equals "1" because the
// missing part counts as 0.
int compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.trimmed().split(QLatin1Char('.'));
    const QStringList right = b.trimmed().split(QLatin1Char('.'));
    const int parts = std::max(left.size(), right.size());
    for (int i = 0; i < parts; ++i) {
        const qlonglong x = i < left.size() ? left.at(i).toLongLong() : 0;
        const qlonglong y = i < right.size() ? right.at(i).toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool isVersionText(const QString &text)
{
    // One to nine digits per part and at most eight parts, so every part fits a qlonglong in
    // compareVersions.
    static const QRegularExpression form(QStringLiteral("^\\d{1,9}(\\.\\d{1,9}){0,7}$"));
    return form.match(text.trimmed()).hasMatch();
}

UpdateManifest parseUpdateManifest(const QByteArray &bytes)
{
    UpdateManifest manifest;
    // A body of only whitespace counts as empty.
    if (bytes.trimmed().isEmpty()) {
        manifest.error = QStringLiteral("the manifest is empty");
        return manifest;
    }
    // The manifest comes from the network: it is read with the same guard
    // against entity expansion and deep nesting as a design.
    QString text;
    QString message;
    if (!decodeXmlText(bytes, &text, &message)) {
        manifest.error = QStringLiteral("the manifest is not XML (%1)").arg(message);
        return manifest;
    }
    QDomDocument document;
    if (!parseXmlDocument(text, &document, &message)) {
        manifest.error = QStringLiteral("the manifest is not XML (%1)").arg(message);
        return manifest;
    }
    const QDomElement root = document.documentElement();
    const QString version = root.attribute(QStringLiteral("version")).trimmed();
    if (!isVersionText(version)) {
        // A long bad version is quoted only to its first 40 characters in the error.
        manifest.error = version.isEmpty() ? QStringLiteral("the manifest names no version")
                                           : QStringLiteral("the manifest's version \"%1\" is not a version number")
                                                 .arg(version.left(40));
        return manifest;
    }
    manifest.valid = true;
    manifest.version = version;
    manifest.content = root.attribute(QStringLiteral("content"));
    // Longer content is cut to MaxContentChars and marked with a trailing ellipsis.
    if (manifest.content.size() > Updater::MaxContentChars)
        manifest.content = manifest.content.left(Updater::MaxContentChars) + QStringLiteral(" …");
    return manifest;
}

Updater::Updater(const QString &installedVersion, QObject *parent)
    : QObject(parent), installed(installedVersion)
{
    // Both are children of the updater and go with it.
    manager = new QNetworkAccessManager(this);
    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &Updater::timedOut);
}

Updater::~Updater()
{
    cancel();
}

bool Updater::isAcceptableAddress(const QUrl &url, QString *why) const
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!url.isValid())
        return refuse(QStringLiteral("the address is not valid"));
    if (!url.userInfo().isEmpty())
        return refuse(QStringLiteral("the address must not carry a user name or password"));
    const QString scheme = url.scheme().toLower();
    // With a host the `||` yields true; without one it yields refuse()'s false and sets the
    // reason.
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty() || refuse(QStringLiteral("the address names no host"));
    if (allowLocal && scheme == QLatin1String("file"))
        return true;
    if (allowLocal && scheme == QLatin1String("http")) {
        // Plain http is taken only when local addresses are allowed and the host is "localhost" or
        // a loopback address.
        const QHostAddress host(url.host());
        if (url.host() == QLatin1String("localhost") || host.isLoopback())
            return true;
    }
    return refuse(QStringLiteral("only https addresses are used"));
}

bool Updater::check(const QUrl &url)
{
    // A queued finish still counts as checking, so no second check starts before finished() is
    // emitted.
    if (isChecking())
        return false;
    ++generation;
    body.clear();
    timedOutFlag = false;
    tooLarge = false;
    if (url.isEmpty()) {
        // Returns true though no request is made; finished() arrives on a later turn.
        finishLater(Outcome::NotConfigured, {}, {}, QStringLiteral("no update address configured"));
        return true;
    }
    QString why;
    if (!isAcceptableAddress(url, &why)) {
        finishLater(Outcome::CouldNotCheck, {}, {}, why);
        return true;
    }
    QNetworkRequest request(url);
    // Redirects to a less safe scheme, such as https to http, are refused, and at most three are
    // followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Scribo/%1").arg(installed));
    qDebug() << "update check" << url.toString();
    reply = manager->get(request);
    // `reply` may already be cleared by cancel() or replyDone when data arrives, hence the check;
    // past the size cap the abort ends the reply through replyDone with tooLarge set.
    connect(reply, &QNetworkReply::readyRead, this, [this]() {
        if (!reply)
            return;
        body += reply->readAll();
        if (body.size() > MaxManifestBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &Updater::replyDone);
    timer->start(timeoutMs);
    return true;
}

void Updater::cancel()
{
    timer->stop();
    pendingFinish = false;
    ++generation;
    // Cleared and disconnected before the abort so replyDone never runs for an abandoned reply;
    // deleteLater because this may run inside one of the reply's own signals.
    if (QNetworkReply *running = reply.data()) {
        reply = nullptr;
        running->disconnect(this);
        running->abort();
        running->deleteLater();
    }
}

void Updater::timedOut()
{
    if (!reply)
        return;
    timedOutFlag = true;
    // The abort ends the reply, and replyDone reports the time-out through timedOutFlag.
    reply->abort();
}

void Updater::finishLater(Outcome outcome, const QString &version, const QString &content, const QString &detail)
{
    // Always after check() has returned, so callers see one behaviour.
    pendingFinish = true;
    const int ticket = generation;
    QTimer::singleShot(0, this, [this, ticket, outcome, version, content, detail]() {
        // A cancel() clears pendingFinish and bumps the generation, so a result queued before it
        // is dropped.
        if (!pendingFinish || ticket != generation)
            return;
        pendingFinish = false;
        emit finished(outcome, version, content, detail);
    });
}

void Updater::replyDone()
{
    QNetworkReply *done = reply.data();
    if (!done)
        return;
    reply = nullptr;
    timer->stop();
    // After a size abort nothing more is read.
    if (!tooLarge && done->error() == QNetworkReply::NoError)
        body += done->readAll();
    const QNetworkReply::NetworkError error = done->error();
    const QString errorText = done->errorString();
    // Deferred deletion: this runs inside the reply's own finished() signal.
    done->deleteLater();

    // These flags are tested before the error code because their aborts give the reply a
    // cancellation error that would otherwise read as CouldNotCheck with a vaguer text.
    if (tooLarge) {
        finishLater(Outcome::CouldNotCheck, {}, {}, QStringLiteral("the answer is too large for a manifest"));
        return;
    }
    if (timedOutFlag) {
        finishLater(Outcome::CouldNotCheck, {}, {},
                    QStringLiteral("no answer within %1 seconds").arg(timeoutMs / 1000.0));
        return;
    }
    switch (error) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        finishLater(Outcome::NoNetwork, {}, {}, errorText);
        return;
    // Every other error, including HTTP errors such as 404, means the host answered but gave no
    // manifest.
    default:
        finishLater(Outcome::CouldNotCheck, {}, {}, errorText);
        return;
    }
    const UpdateManifest manifest = parseUpdateManifest(body);
    body.clear();
    if (!manifest.valid) {
        qWarning() << "update manifest unusable:" << manifest.error;
        finishLater(Outcome::CouldNotCheck, {}, {}, manifest.error);
        return;
    }
    qDebug() << "published version" << manifest.version << "installed" << installed;
    // A published version equal to or older than the installed one gives UpToDate.
    const bool newer = compareVersions(manifest.version, installed) > 0;
    finishLater(newer ? Outcome::NewerAvailable : Outcome::UpToDate, manifest.version, manifest.content, {});
}
