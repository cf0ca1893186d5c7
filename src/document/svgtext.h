#pragma once

#include <QDomElement>
#include <QList>
#include <QPainterPath>
#include <QString>

// Text written by other editors, laid out as SVG lays it out: font sizes in
// user units, y on the baseline, tspan positions, text-anchor, text on a
// path, right-to-left runs shaped in display order. The canvas and the job
// both draw such text from this one layout.
//
// The program's own text keeps its own layout (textlayout.h), so designs
// made with its text tool look and burn as they always did.

// True for a text made by the program's text tool: it carries one of the
// program's text-layout attributes, or the tool's "rotate" of 0 together
// with the program's print parameters. Everything else is SVG text.
bool isOwnTextElement(const QDomElement &text);

// The installed face a CSS font-family list names: the first installed
// family; the generic families (sans-serif, serif, monospace, cursive,
// fantasy) by the faces the system's font configuration gives them; a list
// of which nothing is installed by the system's substitute for its first
// name.
QString resolveFontFamily(const QString &cssList);

// The entry of `installed` (as QFontDatabase::families lists them) that a
// family name names: the same name in any case, "Family [Foundry]" as listed
// when several foundries provide a family, and for a bare name the first
// foundry's entry. Empty when none does.
QString matchInstalledFamily(const QString &name, const QStringList &installed);

// One piece of a laid-out text drawn with one paint.
struct SvgTextRun
{
    QPainterPath outline; // user units of the text element, its own transform not applied
    QString fill;         // computed "fill" ("none", a colour, a paint server)
    QString stroke;       // computed "stroke"
};

struct SvgTextLayout
{
    QList<SvgTextRun> runs;
    // Parts of the text that could not be drawn as written (text on a path
    // whose path is missing, vertical writing, forced text lengths).
    int notHonoured = 0;

    QPainterPath outline() const;
};

SvgTextLayout layoutSvgText(const QDomElement &text);

// How many parts of the text layoutSvgText cannot draw as written, without
// laying it out.
int svgTextPartsNotHonoured(const QDomElement &text);
