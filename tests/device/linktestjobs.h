#pragma once

#include "controllersubstitute.h"

#include "device/jobpackage.h"
#include "gcode/gcodebuffer.h"

#include <QByteArray>
#include <QList>

// Jobs and controller profiles the device-link tests share.

// A job like the raster engraving the program makes: absolute moves with
// power and feed, then relative rows, ending with the program end.
inline QList<GCodeBuffer> makeJob(int records)
{
    QList<GCodeBuffer> job;
    job.reserve(records);
    GCodeBuffer header;
    header.setG(-2);
    job.append(header);
    for (int i = 1; i < records - 1; ++i) {
        GCodeBuffer r;
        r.setG(1);
        if (i % 3 == 0) {
            r.setAbsolute(false);
            if (i % 7 != 0)
                r.setX((i % 7) * 0.08);
            r.setS((i % 11) * 25);
        } else {
            r.setX((i % 1000) * 0.1);
            r.setY((i / 1000) * 0.1);
            r.setF(3000);
        }
        job.append(r);
    }
    GCodeBuffer end;
    end.setM(2);
    job.append(end);
    return job;
}

inline QList<QByteArray> repeated(int count, const QByteArray &line)
{
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i)
        lines.append(line);
    return lines;
}

inline QByteArray jobText(const QList<GCodeBuffer> &job)
{
    QByteArray text;
    for (const GCodeBuffer &record : job)
        text += gcodeBuffer2Str(record).toLatin1();
    return text;
}

// The number of packages `job` travels in.
inline int partsOf(QList<GCodeBuffer> job)
{
    int parts = 0;
    JobPackage::Part part;
    while (JobPackage::takePart(&job, &part))
        ++parts;
    return parts;
}

inline ControllerSubstitute::Profile profileFor(const QByteArray &hardware, const QByteArray &version = "0.2.2",
                                                int bufferSize = 1024)
{
    ControllerSubstitute::Profile profile;
    profile.hardwareLine = hardware;
    profile.version = version;
    profile.bufferSize = bufferSize;
    return profile;
}

// A stock GRBL 1.1 board: 128-byte buffer, no "[HARDVER:" line, no fan commands.
inline ControllerSubstitute::Profile stockProfile()
{
    ControllerSubstitute::Profile profile = profileFor("", "1.1h", 128);
    profile.stockGrbl = true;
    return profile;
}
