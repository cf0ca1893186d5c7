#include "device/linkshutdown.h"

#include "device/lowergrbl.h"

#include "device/linktransport.h"

namespace {

// A controller that stopped reading must not keep the program from closing.
constexpr int FlushLimitMs = 2000;

} // namespace

void flushLinkOutput(LowerGrbl *link)
{
    if (!link)
        return;
    LinkTransport *port = link->transport();
    if (port && port->isOpen() && port->bytesToWrite() > 0)
        port->waitForBytesWritten(FlushLimitMs);
}
