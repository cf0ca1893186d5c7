#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the two dock panels may ask of the window that hosts them. The panels
// never talk to the scene or the device link directly: every request goes
// through these relays, so a panel can be hosted by the main window or by a
// small test window alike.
class PanelHost
{
public:
    virtual ~PanelHost() = default;

    // Work area in millimetres.
    virtual void setSceneBound(double widthMm, double heightMm) = 0;
    // Attribute edits for the current selection, as parallel lists.
    virtual void setSceneItemProperty(QList<QString> names, QList<QString> values) = 0;
    // Paint settings used by job generation ("power", "speed", ...).
    virtual void setSvgPaintProperty(QList<QString> keys, QList<double> values) = 0;
    // A panel message ("set:%1 value:%2") for the item property panel.
    virtual void setItemPropertyWidgetValue(QStringList message) = 0;
    // A panel message for the device link.
    virtual void sendLowerMessage(QStringList message) = 0;
    // Generates the design's job and hands it to the device link. False when
    // nothing was sent; the reason has been shown to the user.
    virtual bool sendLowerGcode() = 0;
    // Sends the design's bounding frame to the device link. False when nothing
    // was sent; the reason has been shown to the user.
    virtual bool sendLowerFrame() = 0;
    // Replaces the document with the design at path (asking about unsaved
    // changes first). False when the document was kept.
    virtual bool svgClicked(const QString &path) = 0;
    // The canvas shows pictures as they were inserted (true) or as they will
    // burn in their picture mode (false).
    virtual void showOriginalPictures(bool original) { Q_UNUSED(original) }
};
