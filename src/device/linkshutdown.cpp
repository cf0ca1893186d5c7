#include "device/linkshutdown.h"

#include "device/lowergrbl.h"

#include <QSerialPort>

namespace {

// A controller that stopped reading must not keep the program from closing.
constexpr int FlushLimitMs = 2000;

} // namespace

void flushLinkOutput(LowerGrbl *link)
{
    if (!link)
        return;
    const auto ports = link->findChildren<QSerialPort *>();
    for (QSerialPort *port : ports) {
        if (port->isOpen() && port->bytesToWrite() > 0)
            port->waitForBytesWritten(FlushLimitMs);
    }
}
