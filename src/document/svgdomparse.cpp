#include "svgdomparse.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextCodec>

namespace {

bool fail(QString *errorMessage, const QString &message)
{
    if (errorMessage)
        *errorMessage = message;
    return false;
}

// fail() for readers that return a position.
int failAt(QString *errorMessage, const QString &message)
{
    fail(errorMessage, message);
    return -1;
}

bool isXmlSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The first position in text[from..to) outside quoted literals whose
// character `stop` accepts; -1 when there is none.
template <typename Stop>
int findOutsideQuotes(const QString &text, int from, int to, Stop stop)
{
    QChar quote;
    for (int i = from; i < to; ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (stop(c)) {
            return i;
        }
    }
    return -1;
}

// Position after the '>' that closes a tag or declaration starting at `from`,
// quotes respected; -1 when the text ends first.
int endOfMarkup(const QString &text, int from)
{
    const int close = findOutsideQuotes(text, from, text.size(), [](QChar c) { return c == QLatin1Char('>'); });
    return close < 0 ? -1 : close + 1;
}

// Attributes of the start tag text[from..to): the '=' outside quotes.
int attributesIn(const QString &text, int from, int to)
{
    int count = 0;
    findOutsideQuotes(text, from, to, [&count](QChar c) {
        count += c == QLatin1Char('=');
        return false;
    });
    return count;
}

// What an entity's replacement text opens where it is referenced.
struct EntityMarkup
{
    int peak = 0;     // deepest element nesting
    int elements = 0; // elements
};

// Deepest element nesting that markup (an entity's replacement text) opens
// on its own, and how many elements it holds.
EntityMarkup entityMarkup(const QString &markup)
{
    int elements = 0;
    int depth = 0;
    int peak = 0;
    int pos = 0;
    while ((pos = markup.indexOf(QLatin1Char('<'), pos)) >= 0) {
        const QStringRef rest = markup.midRef(pos);
        if (rest.startsWith(QLatin1String("<!--")) || rest.startsWith(QLatin1String("<![CDATA["))
            || rest.startsWith(QLatin1String("<?")) || rest.startsWith(QLatin1String("<!"))) {
            ++pos;
            continue;
        }
        const int next = endOfMarkup(markup, pos);
        if (next < 0)
            break;
        if (rest.startsWith(QLatin1String("</"))) {
            --depth;
        } else {
            ++elements;
            if (markup.at(next - 2) != QLatin1Char('/'))
                peak = qMax(peak, ++depth);
        }
        pos = next;
    }
    return {peak, elements};
}

// What the internal DTD subset declares that matters for the guard.
struct SubsetFacts
{
    bool entitiesDeclared = false;
    int longestEntity = 0;
    QHash<QString, EntityMarkup> entityNesting; // entities that hold elements
};

bool startsAt(const QString &text, int pos, QLatin1String word)
{
    return text.midRef(pos, word.size()) == word;
}

int skipSpace(const QString &text, int i)
{
    while (i < text.size() && isXmlSpace(text.at(i)))
        ++i;
    return i;
}

int skipName(const QString &text, int i)
{
    while (i < text.size() && !isXmlSpace(text.at(i)) && text.at(i) != QLatin1Char('>')
           && text.at(i) != QLatin1Char('"') && text.at(i) != QLatin1Char('\'') && text.at(i) != QLatin1Char('%'))
        ++i;
    return i;
}

// Reads an entity declaration at `pos` ("<!ENTITY"); returns the position
// after its '>' or -1 with `errorMessage` set.
int readEntityDeclaration(const QString &text, int pos, SubsetFacts *facts, QString *errorMessage)
{
    int i = pos + int(qstrlen("<!ENTITY"));
    const int afterKeyword = i;
    i = skipSpace(text, i);
    if (i == afterKeyword)
        return failAt(errorMessage, QStringLiteral("malformed entity declaration"));
    if (i < text.size() && text.at(i) == QLatin1Char('%'))
        return failAt(errorMessage, QStringLiteral("parameter entities are not supported"));
    const int nameStart = i;
    i = skipName(text, i);
    const QString name = text.mid(nameStart, i - nameStart);
    i = skipSpace(text, i);
    if (name.isEmpty() || i >= text.size())
        return failAt(errorMessage, QStringLiteral("incomplete entity declaration"));
    const QChar quote = text.at(i);
    if (quote != QLatin1Char('"') && quote != QLatin1Char('\''))
        return failAt(errorMessage, QStringLiteral("external entities are not supported"));
    const int end = text.indexOf(quote, i + 1);
    if (end < 0)
        return failAt(errorMessage, QStringLiteral("incomplete entity declaration"));
    const QString value = text.mid(i + 1, end - i - 1);
    if (value.contains(QLatin1Char('&')) || value.contains(QLatin1Char('%')))
        return failAt(errorMessage, QStringLiteral("entities that refer to other entities are not supported"));
    i = skipSpace(text, end + 1);
    if (i >= text.size() || text.at(i) != QLatin1Char('>'))
        return failAt(errorMessage, QStringLiteral("malformed entity declaration"));
    facts->entitiesDeclared = true;
    facts->longestEntity = qMax(facts->longestEntity, value.size());
    const EntityMarkup markup = entityMarkup(value);
    if (markup.elements > 0 && !facts->entityNesting.contains(name)) // the first declaration binds
        facts->entityNesting.insert(name, markup);
    return i + 1;
}

// Reads an element, attribute-list or notation declaration at `pos`: quoted
// literals may hold anything, outside them a parameter entity reference or a
// '<' is refused. Returns the position after its '>' or -1.
int readOtherDeclaration(const QString &text, int pos, QString *errorMessage)
{
    const int at = findOutsideQuotes(text, pos + 2, text.size(), [](QChar c) {
        return c == QLatin1Char('%') || c == QLatin1Char('<') || c == QLatin1Char('>');
    });
    if (at < 0)
        return failAt(errorMessage, QStringLiteral("unterminated document type declaration"));
    if (text.at(at) == QLatin1Char('%'))
        return failAt(errorMessage, QStringLiteral("parameter entities are not supported"));
    if (text.at(at) == QLatin1Char('<'))
        return failAt(errorMessage, QStringLiteral("malformed declaration in the document type"));
    return at + 1;
}

// Reads the internal DTD subset that starts after the '[' at `from`, by the
// XML grammar: declarations, comments, processing instructions and white
// space, nothing else. Returns the position of the closing ']' or -1 with
// `errorMessage` set.
int readInternalSubset(const QString &text, int from, SubsetFacts *facts, QString *errorMessage)
{
    int i = from;
    for (;;) {
        i = skipSpace(text, i);
        if (i >= text.size())
            return failAt(errorMessage, QStringLiteral("unterminated document type declaration"));
        const QChar c = text.at(i);
        if (c == QLatin1Char(']'))
            return i;
        if (c == QLatin1Char('%'))
            return failAt(errorMessage, QStringLiteral("parameter entities are not supported"));
        if (startsAt(text, i, QLatin1String("<!--"))) {
            const int end = text.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0)
                return failAt(errorMessage, QStringLiteral("unterminated document type declaration"));
            i = end + 3;
        } else if (startsAt(text, i, QLatin1String("<?"))) {
            const int end = text.indexOf(QLatin1String("?>"), i + 2);
            if (end < 0)
                return failAt(errorMessage, QStringLiteral("unterminated document type declaration"));
            i = end + 2;
        } else if (startsAt(text, i, QLatin1String("<!ENTITY"))) {
            i = readEntityDeclaration(text, i, facts, errorMessage);
        } else if (startsAt(text, i, QLatin1String("<!ELEMENT")) || startsAt(text, i, QLatin1String("<!ATTLIST"))
                   || startsAt(text, i, QLatin1String("<!NOTATION"))) {
            i = readOtherDeclaration(text, i, errorMessage);
        } else {
            return failAt(errorMessage, QStringLiteral("malformed declaration in the document type"));
        }
        if (i < 0)
            return -1;
    }
}

// Reads a document type declaration at `pos` ("<!DOCTYPE"): name, external
// identifier (quotes respected) and internal subset. Returns the position
// after its '>' or -1 with `errorMessage` set.
int readDoctype(const QString &text, int pos, SubsetFacts *facts, QString *errorMessage)
{
    const int at = findOutsideQuotes(text, pos + int(qstrlen("<!DOCTYPE")), text.size(),
                                     [](QChar c) { return c == QLatin1Char('>') || c == QLatin1Char('['); });
    if (at < 0)
        return failAt(errorMessage, QStringLiteral("unterminated document type declaration"));
    if (text.at(at) == QLatin1Char('>'))
        return at + 1;
    const int end = readInternalSubset(text, at + 1, facts, errorMessage);
    if (end < 0)
        return -1;
    const int close = skipSpace(text, end + 1);
    if (close >= text.size() || text.at(close) != QLatin1Char('>'))
        return failAt(errorMessage, QStringLiteral("unterminated document type declaration"));
    return close + 1;
}

// The parser nests an entity's elements where the entity is referenced: the
// references in the text from..to (between two tags) must not take the depth
// past the limit, nor the elements past theirs.
bool checkReferences(const QString &text, int from, int to, int depth, const QHash<QString, EntityMarkup> &nesting,
                     int *elements, QString *errorMessage)
{
    for (int amp = text.indexOf(QLatin1Char('&'), from); amp >= 0 && amp < to;
         amp = text.indexOf(QLatin1Char('&'), amp + 1)) {
        const int semicolon = text.indexOf(QLatin1Char(';'), amp + 1);
        if (semicolon < 0 || semicolon > to)
            break;
        const EntityMarkup markup = nesting.value(text.mid(amp + 1, semicolon - amp - 1));
        if (depth + markup.peak > MaxSvgElementDepth)
            return fail(errorMessage, QStringLiteral("elements nested deeper than %1 levels").arg(MaxSvgElementDepth));
        *elements += markup.elements;
        if (*elements > MaxSvgElements)
            return fail(errorMessage, QStringLiteral("more than %1 elements").arg(MaxSvgElements));
    }
    return true;
}

// Walks the markup without building anything: nesting depth (literal and
// through entities) and the DTD.
bool prescan(const QString &text, QString *errorMessage)
{
    int depth = 0;
    int elements = 0;
    qint64 attributes = 0;
    bool sawDoctype = false;
    SubsetFacts facts;
    const QHash<QString, EntityMarkup> &entityNesting = facts.entityNesting;
    int pos = 0;
    int textStart = 0;
    while ((pos = text.indexOf(QLatin1Char('<'), pos)) >= 0) {
        if (!entityNesting.isEmpty() && !checkReferences(text, textStart, pos, depth, entityNesting, &elements, errorMessage))
            return false;
        const QStringRef rest = text.midRef(pos);
        int next = -1;
        if (rest.startsWith(QLatin1String("<!--"))) {
            next = text.indexOf(QLatin1String("-->"), pos + 4);
            next = next < 0 ? -1 : next + 3;
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            next = text.indexOf(QLatin1String("]]>"), pos + 9);
            next = next < 0 ? -1 : next + 3;
        } else if (rest.startsWith(QLatin1String("<?"))) {
            next = text.indexOf(QLatin1String("?>"), pos + 2);
            next = next < 0 ? -1 : next + 2;
        } else if (rest.startsWith(QLatin1String("<!DOCTYPE"))) {
            if (sawDoctype)
                return fail(errorMessage, QStringLiteral("more than one document type declaration"));
            sawDoctype = true;
            next = readDoctype(text, pos, &facts, errorMessage);
            if (next < 0)
                return false;
        } else if (rest.startsWith(QLatin1String("<!"))) {
            next = endOfMarkup(text, pos);
        } else if (rest.startsWith(QLatin1String("</"))) {
            --depth;
            next = endOfMarkup(text, pos);
        } else {
            next = endOfMarkup(text, pos);
            if (next > 0) {
                if (++elements > MaxSvgElements)
                    return fail(errorMessage, QStringLiteral("more than %1 elements").arg(MaxSvgElements));
                attributes += attributesIn(text, pos, next);
                if (attributes > MaxSvgAttributes)
                    return fail(errorMessage, QStringLiteral("more than %1 attributes").arg(MaxSvgAttributes));
            }
            if (next > 0 && text.at(next - 2) != QLatin1Char('/')) {
                if (++depth > MaxSvgElementDepth)
                    return fail(errorMessage,
                                QStringLiteral("elements nested deeper than %1 levels").arg(MaxSvgElementDepth));
            }
        }
        if (next < 0)
            break; // unterminated markup: the parser reports it
        pos = next;
        textStart = next;
    }
    if (facts.entitiesDeclared) {
        const qint64 references = text.count(QLatin1Char('&'));
        if (references * qint64(facts.longestEntity) > MaxEntityExpansion)
            return fail(errorMessage, QStringLiteral("entity references would expand too far"));
    }
    return true;
}

} // namespace

bool parseXmlDocument(const QString &content, QDomDocument *document, QString *errorMessage)
{
    *document = QDomDocument();
    if (content.trimmed().isEmpty())
        return fail(errorMessage, QStringLiteral("empty document"));
    const int nul = content.indexOf(QChar(0));
    if (nul >= 0)
        return fail(errorMessage, QStringLiteral("NUL character at offset %1").arg(nul));
    if (!prescan(content, errorMessage))
        return false;
    QString message;
    int line = 0;
    int column = 0;
    if (!document->setContent(content, false, &message, &line, &column)) {
        *document = QDomDocument();
        return fail(errorMessage, QStringLiteral("%1 at line %2, column %3").arg(message).arg(line).arg(column));
    }
    return true;
}

bool decodeXmlText(const QByteArray &bytes, QString *text, QString *error)
{
    QTextCodec *codec = QTextCodec::codecForUtfText(bytes, nullptr);
    if (!codec) {
        // The XML declaration names the encoding; UTF-8 without one.
        codec = QTextCodec::codecForName("UTF-8");
        static const QRegularExpression declaration(
            QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
        const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(256)));
        if (match.hasMatch()) {
            QTextCodec *named = QTextCodec::codecForName(match.captured(1).toLatin1());
            if (!named) {
                *error = QStringLiteral("unknown text encoding %1").arg(match.captured(1));
                return false;
            }
            codec = named;
        }
    }
    *text = codec->toUnicode(bytes);
    return true;
}
