#pragma once

// A job straight from a design file, as the command line makes it: no canvas,
// no item, no widget. The design is prepared as the window holds it after
// opening it (or, for a drawing, plot or picture, after adding it to a new
// design), so the job is the window's for the same file and settings.

#include "document/designreport.h"
#include "job/jobassembly.h"

#include <QString>
#include <QStringList>

class QDomDocument;

struct DesignJob
{
    enum class Outcome { Made, Unreadable, NoJob };
    Outcome outcome = Outcome::Unreadable;
    // Why there is no job, the file's name first.
    QString error;
    // What adding a drawing, plot or picture told the user.
    QStringList notices;
    JobResult job;
};

// The design at `path` in the program's terms, prepared for a job in a work
// area of the given size (millimetres). False with `error` (the file's name
// first) when it cannot be read or nothing can be added from it.
bool prepareJobDesign(const QString &path, double areaWidthMm, double areaHeightMm,
                      const DefaultParameters &defaults, QDomDocument *design, DesignReport *loadReport,
                      QStringList *notices, QString *error);

DesignJob makeDesignJob(const QString &path, double areaWidthMm, double areaHeightMm, const JobSettings &settings,
                        const JobProgress &progress = {});
