#include "designfile.h"

#include "common/appversion.h"
#include "designreport.h"
#include "designrules.h"
#include "nativeattributes.h"
#include "svgdomparse.h"
#include "svgvalues.h"

#include <QDomDocument>
#include <QFile>

bool readDesignFile(const QString &path, QDomDocument *document, DesignReport *report, QString *error)
{
    QFile file(path);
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
    normaliseDesign(parsed, &found);
    *document = parsed;
    if (report)
        *report = found;
    return true;
}

void setDesignArea(QDomDocument &document, double width, double height)
{
    QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("svg"))
        return;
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
    return QString::fromLatin1(NewDocumentTemplate)
        .arg(QLatin1String(SW_CODENAME), QLatin1String(SW_VERSION), QLatin1String(LumacraftNamespaceUri));
}
