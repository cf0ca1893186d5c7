#pragma once

#include <QDomDocument>
#include <QString>

// Deepest element nesting accepted; deeper documents are refused before the
// DOM is built, which keeps every recursive walk of a document bounded.
inline constexpr int MaxSvgElementDepth = 1024;
// Most elements a design may hold, also after its clones are expanded: far
// beyond any real design, and with their canvas items and the job's copies
// of the document still well within memory.
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr int MaxSvgElements = 150000;
#else
// A fuzzing build runs the same checks on a tenth of the budget: a design
// cloned up to the full budget takes seconds under the sanitizers.
inline constexpr int MaxSvgElements = 15000;
#endif
// Most attributes all elements together may carry.
inline constexpr qint64 MaxSvgAttributes = 2500000;
// Upper bound on the characters that internal entity references may expand to.
inline constexpr qint64 MaxEntityExpansion = 4 * 1024 * 1024;

// Parses XML text into `document` without namespace processing. Refuses,
// with a diagnostic in `errorMessage`, what could exhaust the program: NUL
// characters, nesting deeper than MaxSvgElementDepth, more than
// MaxSvgElements elements or MaxSvgAttributes attributes, a document type whose
// internal subset is not well formed, external or parameter entities,
// entities that refer to other entities, and entity use that would expand
// past MaxEntityExpansion. On failure `document` is left empty.
bool parseXmlDocument(const QString &content, QDomDocument *document, QString *errorMessage = nullptr);

// A design is read with the same guard.
inline bool parseSvgDocument(const QString &content, QDomDocument *document, QString *errorMessage = nullptr)
{
    return parseXmlDocument(content, document, errorMessage);
}

// Decodes XML bytes by their byte-order mark or XML declaration (UTF-8 by
// default). False, with the reason, for an encoding that is not known.
bool decodeXmlText(const QByteArray &bytes, QString *text, QString *error);
