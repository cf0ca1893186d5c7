// Firmware upgrade: the link's side of FirmwareTransfer, which holds the image
// and hands out the blocks; here they are announced and written.
#include "device/devicelog.h"
#include "device/lowergrbl.h"

#include <QtDebug>

void LowerGrbl::grblOTAInit()
{
    if (!makerCommandAvailable("firmware upgrade"))
        return;
    if (firmware.inProgress())
        return;
    switch (firmware.prepare(hardVersion, softVersion)) {
    case FirmwareTransfer::Preparation::Ready:
        break;
    case FirmwareTransfer::Preparation::UpToDate:
        sendNumberToPanel(PanelOtaUpToDate, 1);
        return;
    case FirmwareTransfer::Preparation::UnknownHardware:
    case FirmwareTransfer::Preparation::UnknownFirmware:
    case FirmwareTransfer::Preparation::NoImage:
        // Without an image the button would seem to do nothing.
        sendNumberToPanel(PanelOtaError, 1);
        return;
    }

    const QByteArray command = firmware.announcement();
    qCDebug(lcDevice) << command;
    if (counter.take(command)) {
        if (linkState == 0 && accepted)
            writeToPort(command);
    } else {
        qCDebug(lcDevice) << "no room for" << command;
    }
    firmware.setInProgress(true);
    sendNumberToPanel(PanelOtaStarted, 1);
}

void LowerGrbl::grblOTAWriteBin(int size)
{
    while (size > 0 && firmware.hasBytesLeft()) {
        const qint64 written = writeToPort(firmware.nextBlock(size));
        if (written <= 0) {
            // The port refused the block: the upgrade cannot go on.
            qCWarning(lcDevice) << "firmware write refused" << written;
            firmware.abandon();
            sendNumberToPanel(PanelOtaError, 1);
            return;
        }
        const int count = static_cast<int>(written);
        sendNumberToPanel(PanelOtaProgress, firmware.blockWritten(count));
        size -= count;
    }
}
