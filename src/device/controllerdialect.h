#pragma once

#include "common/machineconvention.h"
#include "device/charactercounter.h"

#include <QByteArray>

// What the link must do differently for the kind of controller it talks to:
// the maker's own boards, or a stock GRBL 1.1 board chosen in the device
// settings. Every such decision of the link is asked of this one object.
class ControllerDialect
{
public:
    static ControllerDialect makerBoard() { return ControllerDialect(false); }
    static ControllerDialect stockGrbl() { return ControllerDialect(true); }
    static ControllerDialect of(bool stock) { return ControllerDialect(stock); }

    bool isStockGrbl() const { return m_stock; }
    // Feeds, rates and power ranges, shared with the panels.
    MachineConvention convention() const { return MachineConvention::of(m_stock); }

    // The maker's boards announce 1024 bytes or more; a stock board streams
    // into whatever buffer it announces (128 on an Arduino).
    bool acceptsReceiveBuffer(int size) const { return size >= 1024 || (m_stock && size >= 16); }
    StreamRules streamRules(int bufferSize) const { return StreamRules::forBuffer(bufferSize, m_stock); }
    // Stored jobs in packages, the pointer tool, the roller, firmware upgrades:
    // the maker's "$@" commands.
    bool takesMakerCommands() const { return !m_stock; }
    // A stock board has no fan command (M106/M107 give error:20).
    bool takesFanCommands() const { return !m_stock; }
    bool takesLine(const QByteArray &line) const { return takesFanCommands() || !line.startsWith("M10"); }
    // The S value of full power: the maker's stored maximum, or a stock
    // board's own $30.
    double fullPower(double makerMaximum, double boardMaximum) const
    {
        return m_stock ? boardMaximum : makerMaximum;
    }
    // Jobs are made for S 0..1000; a stock board's S runs to its own $30.
    double jobPowerScale(double boardMaximum) const
    {
        return m_stock && boardMaximum > 0 ? boardMaximum / 1000.0 : 1.0;
    }

private:
    explicit ControllerDialect(bool stock)
        : m_stock(stock)
    {
    }
    bool m_stock = false;
};
