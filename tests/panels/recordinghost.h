/*
 * Implements PanelHost by appending each relay call's arguments to public lists or bumping
 * counters instead of acting on them. Helpers filter these recordings by message code, attribute
 * name or paint key. clear wipes every recording but keeps gcodeResult, so one configured answer
 * holds for a whole test.
 */
#pragma once

#include "panels/panelhost.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A panel host that records every relay call, so a test can see exactly what
// a panel asked for. sendLowerGcode, sendLowerFrame and svgClicked answer
// with the configured result.
class RecordingHost : public PanelHost
{
public:
    void setSceneBound(double widthMm, double heightMm) override { sceneBounds.append({widthMm, heightMm}); }
    void setSceneItemProperty(QList<QString> names, QList<QString> values) override
    {
        itemEdits.append({names, values});
    }
    void setSvgPaintProperty(QList<QString> keys, QList<double> values) override
    {
        // Keys and values are paired by index up to the shorter list; surplus entries on either
        // side are dropped.
        for (int i = 0; i < keys.size() && i < values.size(); ++i)
            paint.append({keys.at(i), values.at(i)});
    }
    // += appends each string of the message, so several messages flatten into one list.
    void setItemPropertyWidgetValue(QStringList message) override { itemMessages += message; }
    void sendLowerMessage(QStringList message) override { lowerMessages += message; }
    bool sendLowerGcode() override
    {
        ++gcodeRequests;
        return gcodeResult;
    }
    bool sendLowerFrame() override
    {
        ++frameRequests;
        // Frame requests are counted and always succeed; gcodeResult only configures
        // sendLowerGcode.
        return true;
    }
    bool svgClicked(const QString &path) override
    {
        clickedDesigns.append(path);
        return true;
    }

    void clear()
    {
        sceneBounds.clear();
        itemEdits.clear();
        paint.clear();
        itemMessages.clear();
        lowerMessages.clear();
        // gcodeResult is deliberately left as configured.
        gcodeRequests = 0;
        frameRequests = 0;
        clickedDesigns.clear();
    }

    // Values of every link message with `code`, in order.
    QStringList lowerValues(int code) const
    {
        QStringList found;
        // For code 3 the prefix is "set:3 value:", so "set:3 value:12" yields "12"; messages with
        // other codes or another shape are skipped.
        const QString prefix = QStringLiteral("set:%1 value:").arg(code);
        for (const QString &message : lowerMessages) {
            if (message.startsWith(prefix))
                found.append(message.mid(prefix.size()));
        }
        return found;
    }
    // The value sent for attribute `name` in the last edit that had it.
    QString lastEdit(const QString &name) const
    {
        // Searching from the newest edit backwards finds the latest value; value(at) gives an
        // empty string when that edit has fewer values than names.
        for (int i = itemEdits.size() - 1; i >= 0; --i) {
            const int at = itemEdits.at(i).first.indexOf(name);
            if (at >= 0)
                return itemEdits.at(i).second.value(at);
        }
        // Also returned when no edit ever named the attribute.
        return QString();
    }
    QList<double> paintValues(const QString &key) const
    {
        // Every value recorded for key, oldest first, repeats included.
        QList<double> found;
        for (const auto &entry : paint) {
            if (entry.first == key)
                found.append(entry.second);
        }
        return found;
    }

    QList<QPair<double, double>> sceneBounds;
    QList<QPair<QList<QString>, QList<QString>>> itemEdits;
    QList<QPair<QString, double>> paint;
    QStringList itemMessages;
    QStringList lowerMessages;
    int gcodeRequests = 0;
    int frameRequests = 0;
    bool gcodeResult = true;
    QStringList clickedDesigns;
};
