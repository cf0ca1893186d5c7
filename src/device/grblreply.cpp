/*
 * Turns the controller's raw bytes into text, sorts each reply line into a kind, and pulls single
 * fields out of particular kinds: a version after a tag, the receive-buffer size, a setting's
 * number and value, and a status report's position, overrides and state word. The functions keep
 * no state and do not call one another across kinds, so a caller normally classifies a line first
 * and then calls the extractor for that kind. Several extractors work on the list returned by
 * getNumbersFromStr. A fixed table of hardware lines, looked up by exact version, closes the file.
 */
#include "device/grblreply.h"

#include "device/panelmessage.h"

#include <cmath>

namespace GrblReply {

QString decode(const QByteArray &bytes)
{
    // Everything from the first NUL on is dropped, so "ok\0\0" decodes to "ok".
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

namespace {

// "<prefix><digits>" and nothing else.
bool numbered(const QString &text, const QLatin1String &prefix)
{
    // The bare prefix and more than four digits both fail: "error:20" passes, "error:" and
    // "error:12345" do not.
    if (!text.startsWith(prefix) || text.size() == prefix.size() || text.size() > prefix.size() + 4)
        return false;
    for (int i = prefix.size(); i < text.size(); ++i) {
        if (!text.at(i).isDigit())
            return false;
    }
    return true;
}

} // namespace

Kind classify(const QString &line)
{
    // The line end is not part of the reply; anything before it is.
    QString text = line;
    // Only trailing whitespace is cut, so " ok" with a leading space falls through to Other.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text == QLatin1String("ok"))
        return Kind::Ok;
    if (numbered(text, QLatin1String("error:")))
        return Kind::Error;
    // Tested before Message, so a "[MSG:" line containing "msg@printing" is a Transfer.
    if (text.contains(QLatin1String("msg@printing")))
        return Kind::Transfer;
    if (text.startsWith(QLatin1String("[MSG:")) && text.endsWith(QLatin1Char(']')))
        return Kind::Message;
    if (numbered(text, QLatin1String("ALARM:")))
        return Kind::Alarm;
    // Any line starting with '$' ends here as Setting or Other, never a later kind. "$110=500.000"
    // gives "110" and "500.000", a Setting; "$=5" (equals at 1) and "$$" are Other.
    if (text.startsWith(QLatin1Char('$'))) {
        const int equals = text.indexOf(QLatin1Char('='));
        bool numberOk = false;
        bool valueOk = false;
        if (equals > 1) {
            text.mid(1, equals - 1).toInt(&numberOk);
            text.mid(equals + 1).toDouble(&valueOk);
        }
        return numberOk && valueOk ? Kind::Setting : Kind::Other;
    }
    // A report carrying "WPos" but no "MPos" is not a Status.
    if (text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>')) && text.contains(QLatin1String("MPos")))
        return Kind::Status;
    if (line.contains(QLatin1String("['$' for help]")))
        return Kind::HelpBanner;
    return Kind::Other;
}

QVersionNumber versionAfter(const QString &line, const QString &tag)
{
    const int at = line.indexOf(tag);
    if (at < 0)
        return QVersionNumber();
    const int from = at + tag.size();
    // The comma is searched from the start of the line, not from the tag. With tag "VER:" and
    // "VER:1.2.3,x": from is 4, comma 9, length 5, giving "1.2.3".
    const int comma = line.indexOf(QLatin1Char(','));
    const int length = comma - from;
    QString text = length < 0 ? line.mid(from) : line.mid(from, length);
    return QVersionNumber::fromString(text.trimmed());
}

bool optBufferSize(const QString &line, int *size)
{
    const int at = line.indexOf(QLatin1String("OPT:"));
    if (at < 0)
        return false;
    // Only numbers from "OPT:" onward count, so numbers earlier in the line cannot shift the
    // index; `*size` stays untouched on any false return.
    const QStringList numbers = getNumbersFromStr(line.mid(at));
    if (numbers.size() < 2)
        return false;
    bool ok = false;
    const int value = numbers.at(1).toInt(&ok);
    if (!ok)
        return false;
    *size = value;
    return true;
}

bool settingLine(const QString &line, int *number, double *value)
{
    // A line with a third number, or only one, is refused, and both outputs keep their old values.
    const QStringList numbers = getNumbersFromStr(line);
    if (numbers.size() != 2)
        return false;
    bool numberOk = false;
    bool valueOk = false;
    const int n = numbers.at(0).toInt(&numberOk);
    const double v = numbers.at(1).toDouble(&valueOk);
    if (!numberOk || !valueOk)
        return false;
    *number = n;
    *value = v;
    return true;
}

bool statusPosition(const QString &line, QString *x, QString *y)
{
    // The strings go out as getNumbersFromStr gives them, with no conversion to numbers.
    const QStringList numbers = getNumbersFromStr(line);
    if (numbers.size() < 2)
        return false;
    *x = numbers.at(0);
    *y = numbers.at(1);
    return true;
}

namespace {

// The first two numbers of the field `name` ("MPos:", "WPos:", "WCO:").
bool statusField(const QString &line, const QLatin1String &name, QPointF *value)
{
    // The field ends at the next '|', else at '>', else at the line end. For
    // "<Idle|MPos:1.000,2.000,0.000|FS:0,0>" and "MPos:" the slice is "1.000,2.000,0.000", giving
    // (1, 2); the third value is ignored, and non-finite values are refused.
    const int at = line.indexOf(name);
    if (at < 0)
        return false;
    int end = line.indexOf(QLatin1Char('|'), at);
    if (end < 0)
        end = line.indexOf(QLatin1Char('>'), at);
    if (end < 0)
        end = line.size();
    const QStringList parts = line.mid(at + name.size(), end - at - name.size()).split(QLatin1Char(','));
    if (parts.size() < 2)
        return false;
    bool okX = false;
    bool okY = false;
    const double x = parts.at(0).toDouble(&okX);
    const double y = parts.at(1).toDouble(&okY);
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
        return false;
    *value = QPointF(x, y);
    return true;
}

} // namespace

bool statusWorkPosition(const QString &line, QPointF *workOffset, QPointF *work)
{
    // WCO is read first so an "MPos:" in the same report is reduced by that report's offset: MPos
    // 10,5 with WCO 2,1 gives work 8,4. "WPos:" wins over "MPos:" when both are present.
    QPointF offset;
    if (statusField(line, QLatin1String("WCO:"), &offset))
        *workOffset = offset;
    QPointF position;
    if (statusField(line, QLatin1String("WPos:"), &position)) {
        *work = position;
        return true;
    }
    if (statusField(line, QLatin1String("MPos:"), &position)) {
        *work = position - *workOffset;
        return true;
    }
    return false;
}

bool statusOverrides(const QString &line, QString *overrides)
{
    const int at = line.indexOf(QLatin1String("Ov:"));
    if (at < 0)
        return false;
    int end = at + 3;
    // Only digits and commas are taken, so the scan stops at '|' or '>'. "Ov:100,100,100|" gives
    // "100,100,100", while "Ov:100,100" has two pieces and fails.
    while (end < line.size() && (line.at(end).isDigit() || line.at(end) == QLatin1Char(',')))
        ++end;
    const QString field = line.mid(at + 3, end - at - 3);
    if (field.split(QLatin1Char(',')).size() != 3)
        return false;
    *overrides = field;
    return true;
}

QString statusState(const QString &line)
{
    const int open = line.indexOf(QLatin1Char('<'));
    if (open < 0)
        return QString();
    int end = open + 1;
    // Only letters are taken, so "<Hold:0|" gives "Hold"; a '<' followed by a non-letter gives an
    // empty string as well.
    while (end < line.size() && line.at(end).isLetter())
        ++end;
    return line.mid(open + 1, end - open - 1);
}

} // namespace GrblReply

namespace {

// Rows are matched on their first field; the last row has no upgrade line (nullptr).
const HardwareLine HardwareLines[] = {
    {"1.0.0", false, "0.1.5", "kx2020", ":/ota/kx2020_v0.1.5encode.bin", 856064, "kx2020 upgrade",
     "kx2020 don`t upgrade"},
    {"2.0.0", false, "0.1.6", "vela", ":/ota/vela_grbl_v0.1.6encode.bin", 739936, "vela upgrade",
     "vela don`t upgrade"},
    {"3.0.0", true, "0.2.2", "vela", ":/ota/kx2020_ble_v0.2.2encode.bin", 659456, "kx2020 upgrade",
     "kx2020 don`t upgrade"},
    {"4.0.0", true, "0.2.2", "vela", ":/ota/kr5050_v0.2.2encode.bin", 659456, nullptr,
     "kr5050 don`t upgrade"},
};

} // namespace

const HardwareLine *hardwareLineOf(const QVersionNumber &hardware)
{
    for (const HardwareLine &line : HardwareLines) {
        // Each row's string is parsed on every call, and the first equal row wins. The pointer
        // refers to the static table, so it stays valid for the program's lifetime.
        if (QVersionNumber::fromString(QLatin1String(line.hardware)) == hardware)
            return &line;
    }
    return nullptr;
}
