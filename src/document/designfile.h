#pragma once

#include <QString>

class QDomDocument;
struct DesignReport;

// Reads an SVG design file into the program's terms: decoded as its bytes say
// (declaration, byte-order mark, gzip), parsed with the document checks,
// refused unless its root is "svg", then normalised (report: what that found).
// False with `error` set when the file cannot be used; `document` is then
// untouched.
bool readDesignFile(const QString &path, QDomDocument *document, DesignReport *report, QString *error);

// Sets the root's width and height to the work area in design units, as the
// canvas writes them.
void setDesignArea(QDomDocument &document, double width, double height);

// Template of a new design: %1 the code name, %2 the document version.
extern const char NewDocumentTemplate[];
// The template filled with SW_CODENAME and SW_VERSION.
QString newDocumentContent();

// Makes a copy of the design that other SVG readers open at the same size and
// look: width and height in millimetres over a viewBox in design units,
// colours with an alpha written as #RRGGBB with an opacity, and every
// namespace prefix in use declared on the root.
QDomDocument documentForOtherReaders(const QDomDocument &document);
