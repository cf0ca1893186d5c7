#pragma once

#include <QByteArray>
#include <QVersionNumber>

// One firmware upgrade: the image of the controller's hardware line, the
// announcement that starts it, and the blocks the controller asks for one by
// one. Writes nothing itself; the link writes what this hands out.
class FirmwareTransfer
{
public:
    enum class Preparation {
        Ready,           // the image is loaded; announce it
        UpToDate,        // the controller runs the newest firmware
        UnknownHardware, // no image for this hardware line
        UnknownFirmware, // the controller reported no firmware version
        NoImage,         // the image resource cannot be read
    };

    // Looks up and loads the image for `hardware` when `firmware` is older
    // than the newest one. Writes the diagnostic lines of each outcome.
    Preparation prepare(const QVersionNumber &hardware, const QVersionNumber &firmware);
    // "$@OTA=<size>\n" for the loaded image.
    QByteArray announcement() const;

    bool inProgress() const { return m_inProgress; }
    void setInProgress(bool inProgress) { m_inProgress = inProgress; }
    bool hasBytesLeft() const { return !m_image.isEmpty(); }
    // At most `size` bytes from the front of what is left.
    QByteArray nextBlock(int size) const { return m_image.left(size); }
    // `count` bytes of the front went out; the fraction of the image written.
    double blockWritten(int count);
    // The upgrade ends without its image (link lost, write refused).
    void abandon();

private:
    QByteArray m_image;
    double m_size = 0;
    double m_written = 0;
    bool m_inProgress = false;
};
