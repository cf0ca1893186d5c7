/*
 * Reads, creates and exports SVG designs. A file is decoded, parsed, checked for an "svg" root and
 * normalised, all on local copies, before the caller's document is replaced. New designs come from
 * a fixed template. For other SVG readers, a deep copy gets its colours with alpha rewritten and
 * its namespace prefixes declared. Its root size is given in millimetres over a viewBox in design
 * units.
 */
#include "designfile.h"

#include "common/appversion.h"
#include "designreport.h"
#include "designrules.h"
#include "nativeattributes.h"
#include "svgdomparse.h"
#include "svgvalues.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <vector>

bool readDesignFile(const QString &path, QDomDocument *document, DesignReport *report, QString *error)
{
    QFile file(path);
    // On failure the caller's document and report are left as they were.
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QString content;
    if (!decodeSvgBytes(bytes, &content, error))
        return false;
    QDomDocument parsed;
    if (!parseSvgDocument(content, &parsed, error))
        return false;
    if (parsed.documentElement().tagName() != QLatin1String("svg")) {
        *error = QStringLiteral("is no SVG document");
        return false;
    }
    DesignReport found;
    // Normalised on the local copy; the caller's document is replaced only after every check has
    // passed, and the report is written only when one is asked for.
    normaliseDesign(parsed, &found);
    *document = parsed;
    if (report)
        *report = found;
    return true;
}

void setDesignArea(QDomDocument &document, double width, double height)
{
    QDomElement root = document.documentElement();
    // A document whose root is not "svg" is left unchanged, without error.
    if (root.isNull() || root.tagName() != QLatin1String("svg"))
        return;
    // Three decimals, e.g. 2000 becomes "2000.000".
    setTrait(root, QStringLiteral("width"), QString::number(width, 'f', 3));
    setTrait(root, QStringLiteral("height"), QString::number(height, 'f', 3));
}

// The group holds the two characters "/n" as text, and "height" runs into
// "version" without a blank: documents made from it have always looked so.
const char NewDocumentTemplate[] =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'\n"
    " xmlns:lumacraft='%3'\n"
    " width='2000' height='2700'version='1.2' baseProfile='tiny'>\n"
    "<g lumacraft:label='label 1'>/n</g>  <!-- Created with Scribo %1 (%2) -->\n"
    "</svg>";

QString newDocumentContent()
{
    // The three-argument arg fills %1, %2 and %3 in one pass, so a "%" inside a value is not read
    // as a marker.
    return QString::fromLatin1(NewDocumentTemplate)
        .arg(QLatin1String(SW_CODENAME), QLatin1String(SW_VERSION), QLatin1String(LumacraftNamespaceUri));
}

namespace {

// "#AARRGGBB" as the program writes a colour with alpha; other readers do not
// know that form.
bool splitArgb(const QString &value, QString *rgb, double *alpha)
{
    // Exactly eight hex digits, the first pair being alpha: "#80ff0000" gives rgb "#ff0000" and
    // alpha 128/255, written as "0.502".
    static const QRegularExpression argb(QStringLiteral("^\\s*#([0-9a-fA-F]{2})([0-9a-fA-F]{6})\\s*$"));
    const QRegularExpressionMatch match = argb.match(value);
    if (!match.hasMatch())
        return false;
    *rgb = QLatin1Char('#') + match.captured(2).toLower();
    *alpha = match.captured(1).toInt(nullptr, 16) / 255.0;
    return true;
}

QString opacityText(double alpha)
{
    return QString::number(alpha, 'g', 3);
}

void writePlainColours(QDomElement &element)
{
    // Both the presentation attribute and a declaration of the same name inside "style" are
    // rewritten.
    for (const char *name : {"fill", "stroke"}) {
        const QString property = QString::fromLatin1(name);
        const QString opacity = property + QStringLiteral("-opacity");
        QString rgb;
        double alpha = 1;
        if (splitArgb(element.attribute(property), &rgb, &alpha)) {
            element.setAttribute(property, rgb);
            // Full alpha (FF) writes no opacity, so an existing opacity attribute is kept.
            if (alpha < 1)
                element.setAttribute(opacity, opacityText(alpha));
        }
        const QString style = element.attribute(QStringLiteral("style"));
        // Skips the split when no colour in the style could be hexadecimal.
        if (!style.contains(QLatin1Char('#')))
            continue;
        QStringList declarations = style.split(QLatin1Char(';'));
        bool changed = false;
        for (QString &declaration : declarations) {
            const int colon = declaration.indexOf(QLatin1Char(':'));
            // The name must match exactly after trimming, so "fill-rule" is not taken for "fill".
            if (colon < 0 || declaration.left(colon).trimmed() != property)
                continue;
            if (splitArgb(declaration.mid(colon + 1), &rgb, &alpha)) {
                declaration = property + QLatin1Char(':') + rgb;
                if (alpha < 1)
                    declaration += QLatin1Char(';') + opacity + QLatin1Char(':') + opacityText(alpha);
                changed = true;
            }
        }
        if (changed)
            element.setAttribute(QStringLiteral("style"), declarations.join(QLatin1Char(';')));
    }
}

QString knownNamespace(const QString &prefix)
{
    static const QHash<QString, QString> known = {
        {QStringLiteral("lumacraft"), QLatin1String(LumacraftNamespaceUri)},
        {QStringLiteral("xlink"), QStringLiteral("http://www.w3.org/1999/xlink")},
        {QStringLiteral("svg"), QStringLiteral("http://www.w3.org/2000/svg")},
        {QStringLiteral("inkscape"), QStringLiteral("http://www.inkscape.org/namespaces/inkscape")},
        {QStringLiteral("sodipodi"), QStringLiteral("http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd")},
        {QStringLiteral("rdf"), QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#")},
        {QStringLiteral("cc"), QStringLiteral("http://creativecommons.org/ns#")},
        {QStringLiteral("dc"), QStringLiteral("http://purl.org/dc/elements/1.1/")},
    };
    // An unknown prefix gives an empty string, which the caller replaces with a placeholder URN.
    return known.value(prefix);
}

} // namespace

QDomDocument documentForOtherReaders(const QDomDocument &document)
{
    // Deep copy, so the caller's document is never changed.
    QDomDocument copy = document.cloneNode(true).toDocument();
    QDomElement root = copy.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("svg"))
        return copy;

    // Prefixes in use, and the declarations made anywhere in the file.
    QSet<QString> used;
    QHash<QString, QString> declared;
    // Depth-first walk with an explicit stack, visiting every element once, the root first.
    std::vector<QDomElement> pending{root};
    while (!pending.empty()) {
        QDomElement element = pending.back();
        pending.pop_back();
        writePlainColours(element);
        auto usePrefix = [&](const QString &name) {
            const int colon = name.indexOf(QLatin1Char(':'));
            // Only a name with a prefix before the colon counts; a leading colon or no colon adds
            // nothing.
            if (colon > 0)
                used.insert(name.left(colon));
        };
        usePrefix(element.tagName());
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QString name = attributes.item(i).nodeName();
            if (name.startsWith(QLatin1String("xmlns:"))) {
                // The first declaration met wins; since the root is visited first, its own
                // declarations take precedence.
                if (!declared.contains(name.mid(6)))
                    declared.insert(name.mid(6), attributes.item(i).nodeValue());
            } else {
                usePrefix(name);
            }
        }
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending.push_back(child);
    }
    if (!root.hasAttribute(QStringLiteral("xmlns")))
        root.setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
    // The program's namespace marks its own designs when they are read again.
    used.insert(QStringLiteral("lumacraft"));
    // "xml" and "xmlns" are reserved and never declared.
    used.remove(QStringLiteral("xml"));
    used.remove(QStringLiteral("xmlns"));
    QStringList prefixes = used.values();
    // Sorted, because QSet order is unspecified, so the same design always writes the same root.
    prefixes.sort();
    for (const QString &prefix : prefixes) {
        const QString attribute = QStringLiteral("xmlns:") + prefix;
        if (root.hasAttribute(attribute))
            continue;
        QString uri = declared.value(prefix);
        if (uri.isEmpty())
            uri = knownNamespace(prefix);
        if (uri.isEmpty())
            uri = QStringLiteral("urn:x-undeclared:") + prefix;
        root.setAttribute(attribute, uri);
    }

    // The work area in millimetres, a user unit staying a design unit.
    bool okW = false, okH = false;
    const double width = root.attribute(QStringLiteral("width")).toDouble(&okW);
    const double height = root.attribute(QStringLiteral("height")).toDouble(&okH);
    if (okW && okH && width > 0 && height > 0) {
        root.setAttribute(QStringLiteral("width"),
                          QString::number(width / DesignUnitsPerMillimetre, 'g', 12) + QStringLiteral("mm"));
        root.setAttribute(QStringLiteral("height"),
                          QString::number(height / DesignUnitsPerMillimetre, 'g', 12) + QStringLiteral("mm"));
        root.setAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2")
                                                         .arg(QString::number(width, 'g', 12),
                                                              QString::number(height, 'g', 12)));
        // Removed so that readers apply the default; the viewBox has the same aspect as the new
        // width and height, so the scaling stays uniform.
        root.removeAttribute(QStringLiteral("preserveAspectRatio"));
    }
    return copy;
}
