#pragma once

class LowerGrbl;

// Waits (briefly) until every byte the link has queued for its serial port is
// written. Call on the link's own thread, before that thread ends, so that
// last commands such as switching the laser off reach the controller.
void flushLinkOutput(LowerGrbl *link);
