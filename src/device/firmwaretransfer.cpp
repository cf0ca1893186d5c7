/*
 * Loads a firmware image for the controller's hardware line and hands it out in blocks. prepare()
 * checks the hardware and firmware versions and reads the image. announcement() gives its size,
 * and blockWritten() drops each written block from the front, so the image shrinks until
 * hasBytesLeft() is false.
 */
#include "device/firmwaretransfer.h"

#include "device/devicelog.h"
#include "device/grblreply.h"

#include <QFile>
#include <QtDebug>

FirmwareTransfer::Preparation FirmwareTransfer::prepare(const QVersionNumber &hardware,
                                                        const QVersionNumber &firmware)
{
    const HardwareLine *row = hardwareLineOf(hardware);
    if (!row) {
        qCDebug(lcDevice) << "hardware version error";
        return Preparation::UnknownHardware;
    }
    if (firmware.isNull()) {
        qCDebug(lcDevice) << "grbl version error";
        return Preparation::UnknownFirmware;
    }
    // Only firmware strictly older than the row's newest version is upgraded; an equal version
    // counts as up to date.
    if (!(firmware < QVersionNumber::fromString(QLatin1String(row->newestFirmware)))) {
        qCDebug(lcDevice) << row->currentLine;
        return Preparation::UpToDate;
    }
    if (row->upgradeLine)
        qCDebug(lcDevice) << row->upgradeLine;

    QFile image(QLatin1String(row->imageResource));
    if (!image.open(QIODevice::ReadOnly)) {
        qCDebug(lcDevice) << "file error" << row->imageResource;
        return Preparation::NoImage;
    }
    m_image = image.readAll();
    m_size = m_image.size();
    m_written = 0;
    return Preparation::Ready;
}

QByteArray FirmwareTransfer::announcement() const
{
    return "$@OTA=" + QByteArray::number(m_image.size()) + '\n';
}

double FirmwareTransfer::blockWritten(int count)
{
    m_written += count;
    m_image.remove(0, count);
    qCDebug(lcDevice) << "write" << count << m_image.size();
    // Both counters are doubles, so 3000 of 12000 bytes gives 0.25; an empty image reports 1.0.
    return m_size > 0 ? m_written / m_size : 1.0;
}

void FirmwareTransfer::abandon()
{
    m_image.clear();
    m_inProgress = false;
}
