#pragma once

#include "designreport.h"
#include "common/designunits.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QMap>
#include <QString>
#include <QTransform>

// Rules shared by the canvas, job generation and import, so that what is
// shown is what is burned. Widget-free.


// The design is the program's own: its root declares the program's
// namespace, or an element carries one of its attributes.
bool isOwnDesign(const QDomElement &svgRoot);
// Declares the program's namespace on the root unless the design is its own already.
void markAsOwnDesign(QDomElement &svgRoot);

// The transform from the user units of a root "svg" element to design units,
// as SVG sizes it: width and height in absolute units (mm, cm, in, pt, pc,
// px at 96 per inch; a plain number is px), a side that is missing or a
// percentage taken from the viewBox's proportions, the viewBox (or, without
// one, CSS pixels) mapped onto that size honouring preserveAspectRatio;
// *isPhysical is then true. The program's own designs without absolute units
// keep a user unit as a design unit: identity, *isPhysical false.
QTransform physicalSizeTransform(const QDomElement &svgRoot, bool *isPhysical = nullptr);

// The transform a viewBox with preserveAspectRatio gives inside a viewport
// of the given size (in the parent's user units). Identity without a usable viewBox.
QTransform viewBoxTransform(const QDomElement &element, double viewportWidth, double viewportHeight);

// Tags whose content is never drawn where it stands (definitions, clip paths,
// masks, patterns, markers, symbols, flowed-text regions, metadata).
bool isNeverRenderedTag(const QString &tag);

// The element hides itself: display:none, visibility:hidden or opacity 0,
// given as a "style" property or an attribute. `style` is the element's
// parsed "style" attribute when the caller has it (else it is read).
bool hidesItself(const QDomElement &element, const QMap<QString, QString> *style = nullptr);

// The element is never drawn: it, or an ancestor, hides itself or is never rendered.
bool isNeverDrawn(const QDomElement &element);

// A presentation property: the "style" declaration first, then the attribute;
// empty when neither is given.
QString presentationValue(const QDomElement &element, const QString &name);

// A presentation property as it applies to the element, inherited from its
// ancestors when not given ("inherit" inherits too); `initial` at the root.
QString inheritedPresentationValue(const QDomElement &element, const QString &name, const QString &initial);

// The fill that applies to an element, resolved once for the canvas and the
// job alike: "none", a readable colour or a "url(...)" paint. Not given,
// "inherit", an unreadable value or a reference to nothing takes the
// parent's fill (black at the top); a gradient without stops is "none";
// "currentColor" takes the "color" property, inherited (black when none).
QString resolvedFill(const QDomElement &element);

// The element's resolved fill paints something (it is not "none").
bool isFilled(const QDomElement &element);

// Every id below root (root included) with the first element in document order
// that carries it, as a reference to that id resolves.
void indexIds(const QDomElement &root, QHash<QString, QDomElement> &ids);

// Turns a design from another editor into the program's terms, in place:
// "use" clones are expanded into groups holding a copy of what they reference,
// nested "svg" elements become groups placed by their x, y, width, height and
// viewBox, and a root with a physical size gets its transform on every
// top-level element (the root then has no viewBox: a user unit is a design
// unit). What cannot be honoured is counted in `report`.
void normaliseDesign(QDomDocument &document, DesignReport *report);

// Counts, in the content that is drawn, what is drawn without what it asks
// for: filters, masks, markers, flowed text and foreign objects.
void countDrawnWithout(const QDomElement &root, DesignReport *report);

// Most bytes a compressed design may unpack to: ten times the largest real
// designs, and with the text and its DOM still far within memory.
inline constexpr qint64 MaxUnpackedDesignBytes = 64LL * 1024 * 1024;

// Decodes the bytes of an SVG file: gzip-compressed (.svgz) files are
// unpacked, the text is decoded by its byte-order mark or XML declaration
// (UTF-8 by default). False, with the reason, when the bytes cannot be read.
bool decodeSvgBytes(const QByteArray &bytes, QString *text, QString *error);
