/*
 * Runs parseSvgDocument on generated SVG sources and checks whether each is accepted or refused,
 * and that a refusal's error contains an expected fragment. It also checks how the SVGDocument
 * model handles content it refuses. The helpers in the anonymous namespace build the oversized
 * inputs: deep element nesting, chained entity definitions, an entity nested inside literal
 * groups, and one large entity referenced many times. Several rows hide entity declarations behind
 * processing instructions, comments or quoted "]" characters, so the internal subset scanner must
 * skip those constructs before deciding where the subset ends.
 */
#include "common/testenvironment.h"

#include "document/svgdocument.h"
#include "document/svgdomparse.h"

namespace {
// Builds an svg root holding `depth` nested groups, so the element depth is depth + 1; for example
// nested(2) gives "<svg><g><g></g></g></svg>".
QString nested(int depth)
{
    QString xml = QStringLiteral("<svg>");
    // Each level adds "<g>" and "</g>", seven characters, and the root tags add eleven more, so
    // one reservation covers even 50000 levels.
    xml.reserve(depth * 7 + 20);
    for (int i = 0; i < depth; ++i)
        xml += QStringLiteral("<g>");
    for (int i = 0; i < depth; ++i)
        xml += QStringLiteral("</g>");
    return xml + QStringLiteral("</svg>");
}

// lol holds three characters, and lol1 through lol9 each hold ten references to the entity before
// them, so the single &lol9; would expand to 10^9 copies of "lol", three billion characters, from
// a source of under a kilobyte.
QString billionLaughs()
{
    QString xml = QStringLiteral("<?xml version='1.0'?>\n<!DOCTYPE svg [\n <!ENTITY lol \"lol\">\n");
    xml += QStringLiteral(" <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n");
    for (int i = 2; i <= 9; ++i) {
        QString refs;
        for (int k = 0; k < 10; ++k)
            refs += QStringLiteral("&lol%1;").arg(i - 1);
        xml += QStringLiteral(" <!ENTITY lol%1 \"%2\">\n").arg(i).arg(refs);
    }
    return xml + QStringLiteral("]>\n<svg><text>&lol9;</text></svg>");
}

// An entity whose replacement text nests `depth` elements, referenced inside
// `around` literal levels.
QString nestedEntity(int depth, int around)
{
    QString value;
    for (int i = 0; i < depth; ++i)
        value += QStringLiteral("<g>");
    for (int i = 0; i < depth; ++i)
        value += QStringLiteral("</g>");
    QString open;
    QString close;
    for (int i = 0; i < around; ++i) {
        open += QStringLiteral("<g>");
        close += QStringLiteral("</g>");
    }
    // The literal groups surround the reference, so the depth reached after expansion is 1 +
    // around + depth, counting the root.
    return QStringLiteral("<!DOCTYPE svg [<!ENTITY deep \"%1\">]><svg>%2<text>x</text>&deep;%3</svg>")
        .arg(value, open, close);
}

// One 100000-character entity referenced 1000 times expands to 10^8 characters while the source
// stays near 103000. No entity refers to another here, so only a limit on the total expanded size
// catches it.
QString quadraticBlowup()
{
    const QString value(100000, QLatin1Char('a'));
    QString xml = QStringLiteral("<!DOCTYPE svg [<!ENTITY a \"%1\">]><svg><text>").arg(value);
    for (int i = 0; i < 1000; ++i)
        xml += QStringLiteral("&a;");
    return xml + QStringLiteral("</text></svg>");
}
} // namespace

class TestSvgDomParse : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void entitiesExpandWhenHarmless();
    void invalidUtf8IsReplaced();
    void documentModelRefusesBadInput_data();
    void documentModelRefusesBadInput();
};

void TestSvgDomParse::parse_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("diagnostic");

    QTest::newRow("template") << newDocumentContent() << true << "";
    QTest::newRow("empty") << "" << false << "empty document";
    QTest::newRow("blanks") << " \n\t " << false << "empty document";
    QTest::newRow("unparsable") << "<svg><g></svg>" << false << "line";
    QTest::newRow("not xml") << "just words" << false << "line";
    QTest::newRow("unterminated tag") << "<svg width='1" << false << "line";
    // The root plus MaxSvgElementDepth - 1 groups reaches exactly MaxSvgElementDepth levels, which
    // must still pass.
    QTest::newRow("deep but accepted") << nested(MaxSvgElementDepth - 1) << true << "";
    QTest::newRow("50000 levels") << nested(50000) << false << "nested deeper";
    // Five thousand sibling elements stay at depth two, because only elements that are still open
    // add to the depth.
    QTest::newRow("self-closing elements do not nest") << "<svg>" + QString("<g/>").repeated(5000) + "</svg>"
                                                        << true << "";
    QTest::newRow("billion laughs") << billionLaughs() << false << "refer to other entities";
    // The parser recursed through such replacement text until the stack ended.
    QTest::newRow("entity nesting 20000 levels") << nestedEntity(20000, 0) << false << "nested deeper";
    // MaxSvgElementDepth - 10 entity levels, 10 literal groups and the root make
    // MaxSvgElementDepth + 1, so expanded and literal levels must be added together. Two fewer
    // entity levels in the next row give MaxSvgElementDepth - 1, which is accepted.
    QTest::newRow("entity nesting past the limit with the literal levels")
        << nestedEntity(MaxSvgElementDepth - 10, 10) << false << "nested deeper";
    QTest::newRow("entity nesting within the limit") << nestedEntity(MaxSvgElementDepth - 12, 10) << true << "";
    QTest::newRow("quadratic blowup") << quadraticBlowup() << false << "expand too far";
    QTest::newRow("external entity") << "<!DOCTYPE svg [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><svg>&x;</svg>"
                                     << false << "external entities";
    QTest::newRow("public external entity")
        << "<!DOCTYPE svg [<!ENTITY x PUBLIC \"-//x\" \"http://example.invalid/x\">]><svg>&x;</svg>" << false
        << "external entities";
    QTest::newRow("parameter entity") << "<!DOCTYPE svg [<!ENTITY % p \"<!ENTITY x 'y'>\"> %p;]><svg/>" << false
                                      << "parameter entities";
    QTest::newRow("external DTD is not fetched")
        << "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
           "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"><svg width='5'/>"
        << true << "";
    // A "]" in a processing instruction ended the subset for the guard, which
    // then never saw the declarations after it.
    QTest::newRow("declarations behind a processing instruction")
        << "<!DOCTYPE svg [<?x ]?>" + billionLaughs().mid(billionLaughs().indexOf("<!ENTITY")) << false
        << "refer to other entities";
    QTest::newRow("entity nesting behind a processing instruction")
        << nestedEntity(20000, 0).replace("<!DOCTYPE svg [", "<!DOCTYPE svg [<?x ]?>") << false << "nested deeper";
    QTest::newRow("quadratic blowup behind a processing instruction")
        << quadraticBlowup().replace("<!DOCTYPE svg [", "<!DOCTYPE svg [<?x ]?>") << false << "expand too far";
    QTest::newRow("declarations behind a comment")
        << "<!DOCTYPE svg [<!-- ] -->" + billionLaughs().mid(billionLaughs().indexOf("<!ENTITY")) << false
        << "refer to other entities";
    QTest::newRow("declarations behind a quoted ]")
        << "<!DOCTYPE svg [<!ATTLIST svg a CDATA \"]\">" + billionLaughs().mid(billionLaughs().indexOf("<!ENTITY"))
        << false << "refer to other entities";
    // The "[" inside the quoted system literal must not be taken as the start of the subset.
    // Entity b holds a single reference to a, yet even that one level is refused.
    QTest::newRow("[ in the external identifier")
        << "<!DOCTYPE svg SYSTEM \"a[b\" [<!ENTITY a 'x'><!ENTITY b '&a;'>]><svg>&b;</svg>" << false
        << "refer to other entities";
    QTest::newRow("parameter entity reference") << "<!DOCTYPE svg [%p;]><svg/>" << false << "parameter entities";
    QTest::newRow("parameter entity in a declaration") << "<!DOCTYPE svg [<!ATTLIST svg %p;>]><svg/>" << false
                                                       << "parameter entities";
    QTest::newRow("stray text in the subset") << "<!DOCTYPE svg [ x <!ENTITY a 'b'>]><svg/>" << false << "malformed";
    QTest::newRow("unterminated subset") << "<!DOCTYPE svg [<!ENTITY a 'b'>" << false << "unterminated";
    QTest::newRow("second document type") << "<!DOCTYPE svg><!DOCTYPE svg [<!ENTITY a 'b'>]><svg/>" << false
                                          << "more than one";
    // Puts every construct the subset scanner must skip ("]]>" in a processing instruction, "]" in
    // a comment, "]>" in a quoted default) before a harmless entity, so the whole subset is read
    // and &e; expands.
    QTest::newRow("well-formed subset")
        << "<!DOCTYPE svg [ <?pi ]]> ?> <!-- ] --> <!ELEMENT svg ANY> <!ATTLIST svg a CDATA \"]>\">"
           " <!ENTITY e 'ok'> ]><svg><text>&e;</text></svg>"
        << true << "";
    QTest::newRow("elements past the limit")
        << "<svg>" + QString("<g/>").repeated(MaxSvgElements + 1) + "</svg>" << false << "more than";
    // Each reference adds 1000 elements, and (MaxSvgElements / 1000 + 1) * 1000 exceeds
    // MaxSvgElements whatever its value, so the count must include elements produced by expansion.
    // The attribute row below uses the same arithmetic.
    QTest::newRow("elements past the limit through an entity")
        << "<!DOCTYPE svg [<!ENTITY e \"" + QString("<g/>").repeated(1000) + "\">]><svg>"
               + QString("&e;").repeated(MaxSvgElements / 1000 + 1) + "</svg>"
        << false << "more than";
    QTest::newRow("attributes past the limit")
        << "<svg>" + ("<g" + QString(" a=''").repeated(1000) + "/>").repeated(int(MaxSvgAttributes / 1000) + 1)
               + "</svg>"
        << false << "more than";
    QTest::newRow("NUL byte") << QString("<svg>") + QChar(0) + QString("</svg>") << false << "NUL";
    // Markup-like text inside a comment, an attribute value and a CDATA section creates no
    // elements, so the document stays valid.
    QTest::newRow("markup in comments and quotes")
        << "<svg><!-- <g><g><g> --><text a='g>>'><![CDATA[<g><g>]]></text></svg>" << true << "";
}

void TestSvgDomParse::parse()
{
    QFETCH(QString, content);
    QFETCH(bool, ok);
    QFETCH(QString, diagnostic);
    QDomDocument document;
    QString error;
    QCOMPARE(parseSvgDocument(content, &document, &error), ok);
    if (ok) {
        QVERIFY(!document.documentElement().isNull());
    } else {
        // A refused input must leave no root element behind, rather than a partly built tree.
        QVERIFY(document.documentElement().isNull());
        QVERIFY2(error.contains(diagnostic), qPrintable(error));
    }
}

// Expands one entity inside an attribute and another holding "]>" in text. The quoted "]>" must
// not end the subset.
void TestSvgDomParse::entitiesExpandWhenHarmless()
{
    // Illustrator writes a few single-level entities for namespace URIs.
    const QString xml = "<!DOCTYPE svg [<!ENTITY ns_svg \"http://www.w3.org/2000/svg\">"
                        "<!ENTITY word \"]>\">]><svg xmlns='&ns_svg;'><text>&word;</text></svg>";
    QDomDocument document;
    QString error;
    QVERIFY2(parseSvgDocument(xml, &document, &error), qPrintable(error));
    QCOMPARE(document.documentElement().attribute("xmlns"), QString("http://www.w3.org/2000/svg"));
    QCOMPARE(document.documentElement().firstChildElement("text").text(), QString("]>"));
}

void TestSvgDomParse::invalidUtf8IsReplaced()
{
    // The id holds two bytes that are never valid UTF-8, and the lone lead byte before "</text>"
    // starts a sequence that is never completed.
    const QByteArray bytes = "<svg><text id='\xff\xfe'>caf\xc3\xa9 \xc3</text></svg>";
    QDomDocument document;
    QString error;
    // QString::fromUtf8 turns the invalid bytes into U+FFFD before parsing, so the parser must
    // accept those characters in attribute values and in text.
    QVERIFY2(parseSvgDocument(QString::fromUtf8(bytes), &document, &error), qPrintable(error));
    const QString text = document.documentElement().firstChildElement("text").text();
    QVERIFY(text.startsWith(QString::fromUtf8("caf\xc3\xa9")));
    QVERIFY(text.contains(QChar::ReplacementCharacter));
}

void TestSvgDomParse::documentModelRefusesBadInput_data()
{
    QTest::addColumn<QString>("content");
    QTest::newRow("empty") << "";
    QTest::newRow("unparsable") << "<svg";
    QTest::newRow("root is not svg") << "<html><svg/></html>";
    QTest::newRow("deep nesting") << nested(50000);
    QTest::newRow("billion laughs") << billionLaughs();
}

void TestSvgDomParse::documentModelRefusesBadInput()
{
    QFETCH(QString, content);
    // The model starts from the valid template, so each row checks that a refused load clears the
    // previous root instead of keeping it.
    SVGDocument model(newDocumentContent(), nullptr);
    QVERIFY(model.svgElem());
    QVERIFY(!model.setContent(content));
    QVERIFY(!model.svgElem());
    model.buildAllNodes(); // visiting whatever is left must be safe
    // After a refusal the model still accepts valid content and gets its root back.
    QVERIFY(model.setContent(newDocumentContent()));
    QVERIFY(model.svgElem());
}

SCRIBO_TEST_GUI_MAIN(TestSvgDomParse)
#include "test_svgdomparse.moc"
