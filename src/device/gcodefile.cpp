/*
 * Turns raw file bytes into sendable G-code lines. read() splits the bytes at '\n' and strips
 * comments and blanks through stripComments(). It refuses lines with real-time bytes, control or
 * non-ASCII bytes, or too many characters, and it drops the whole result if any line was refused.
 * The M-word scanner mWords() underlies mWord(), endsProgram() and the fan and coolant tests,
 * which judge a line by its M numbers.
 */
#include "device/gcodefile.h"

namespace GcodeFile {

namespace {

bool isBlank(char c)
{
    // '\r' counts as blank, so a CRLF file loses its carriage return at the line end.
    return c == ' ' || c == '\t' || c == '\r';
}

// GRBL acts on these bytes wherever they stand in the stream, so a file line
// holding one would pause, resume or query the machine instead of being sent.
bool isRealtimeByte(char c)
{
    return c == '?' || c == '!' || c == '~';
}

// Removes comments and surrounding blanks. An unclosed "(" runs to the end of
// the line, as GRBL reads it.
QByteArray stripComments(const QByteArray &raw)
{
    QByteArray out;
    out.reserve(raw.size());
    bool inParenthesis = false;
    for (const char c : raw) {
        // Inside parentheses every byte is dropped until ')', ';' included, so "(a;b) G1" keeps
        // "G1".
        if (inParenthesis) {
            if (c == ')')
                inParenthesis = false;
            continue;
        }
        if (c == ';')
            break;
        if (c == '(') {
            inParenthesis = true;
            continue;
        }
        out.append(c);
    }
    int begin = 0;
    int end = out.size();
    while (begin < end && isBlank(out.at(begin)))
        ++begin;
    while (end > begin && isBlank(out.at(end - 1)))
        --end;
    return out.mid(begin, end - begin);
}

QString lineText(int number)
{
    return QStringLiteral("line %1: ").arg(number);
}

} // namespace

QList<int> mWords(const QByteArray &line)
{
    QList<int> words;
    for (int i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c != 'M' && c != 'm')
            continue;
        // Blanks between the letter and its digits are allowed, so "M 3" reads as 3.
        int j = i + 1;
        while (j < line.size() && isBlank(line.at(j)))
            ++j;
        int digitsStart = j;
        while (j < line.size() && line.at(j) >= '0' && line.at(j) <= '9')
            ++j;
        const QByteArray digits = line.mid(digitsStart, j - digitsStart);
        // Leading zeros do not count toward the size check (M02 is M2).
        int firstNonZero = 0;
        // Stops one short of the end, so "M0" or "M00" keeps a single zero and reads as 0.
        while (firstNonZero < digits.size() - 1 && digits.at(firstNonZero) == '0')
            ++firstNonZero;
        const bool fraction = j < line.size() && line.at(j) == '.';
        // "M12345" has five significant digits and gives -1, while "M00012" gives 12; a bare M
        // with no digits also gives -1.
        if (digits.isEmpty() || digits.size() - firstNonZero > 4 || fraction) {
            words.append(-1);
            continue;
        }
        words.append(digits.mid(firstNonZero).toInt());
        // Skips past the digits so they are not scanned again; after a -1 word the scan resumes at
        // the next byte.
        i = j - 1;
    }
    return words;
}

int mWord(const QByteArray &line)
{
    const QList<int> words = mWords(line);
    return words.size() == 1 ? words.first() : -1;
}

bool endsProgram(const QByteArray &line)
{
    const QList<int> words = mWords(line);
    return words.contains(2) || words.contains(30);
}

bool isFanLine(const QByteArray &line)
{
    const int m = mWord(line);
    if (m != 106 && m != 107)
        return false;
    // Spaces are removed but tabs are not, so "M 106" matches while "M106 S255" does not, because
    // any other word makes the compact form differ.
    QByteArray compact = line.trimmed().toUpper();
    compact.replace(' ', QByteArray());
    return compact == "M106" || compact == "M107";
}

bool isCoolantLine(const QByteArray &line)
{
    const int m = mWord(line);
    if (m != 7 && m != 8 && m != 9)
        return false;
    QByteArray compact = line.trimmed().toUpper();
    compact.replace(' ', QByteArray());
    // Strips zeros after the letter, so "M08" becomes "M8"; a line still longer than two
    // characters carries another word, as "M8S0" does.
    while (compact.size() > 2 && compact.at(1) == '0')
        compact.remove(1, 1);
    return compact.size() == 2;
}

Content read(const QByteArray &bytes)
{
    Content content;
    // Oversized input yields only this diagnostic, and usable stays false.
    if (bytes.size() > MaxFileSize) {
        content.diagnostics.append(QStringLiteral("the file is larger than %1 MiB").arg(MaxFileSize >> 20));
        return content;
    }
    bool refused = false;
    int number = 0;
    int start = 0;
    while (start < bytes.size()) {
        int end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        // Counted before blank and comment lines are skipped, so the numbers match the file's own
        // line numbers.
        ++number;
        const QByteArray raw = bytes.mid(start, end - start);
        start = end + 1;

        const QByteArray line = stripComments(raw);
        // A line holding only '%' is skipped like a blank one.
        if (line.isEmpty() || line == "%")
            continue;
        bool lineOk = true;
        for (const char c : line) {
            const uchar u = uchar(c);
            if (isRealtimeByte(c)) {
                content.diagnostics.append(lineText(number)
                                           + QStringLiteral("'%1' outside a comment would act on the machine at once")
                                                 .arg(QLatin1Char(c)));
                lineOk = false;
                break;
            }
            // Tab is the only control byte allowed; a '\r' left inside a line is refused.
            if (u >= 0x80 || (u < 0x20 && c != '\t')) {
                content.diagnostics.append(lineText(number)
                                           + QStringLiteral("byte 0x%1 is not G-code text")
                                                 .arg(uint(u), 2, 16, QLatin1Char('0')));
                lineOk = false;
                break;
            }
        }
        // Checked only when the bytes passed, so a line gives at most one diagnostic.
        if (lineOk && line.size() > MaxLineLength) {
            content.diagnostics.append(lineText(number)
                                       + QStringLiteral("%1 characters, more than a controller line holds")
                                             .arg(line.size()));
            lineOk = false;
        }
        if (!lineOk) {
            refused = true;
            // A few reasons are enough to tell what is wrong with the file.
            if (content.diagnostics.size() >= 20)
                break;
            continue;
        }
        if (endsProgram(line))
            content.hasProgramEnd = true;
        content.lines.append(line + '\n');
        content.sourceLines.append(number);
    }
    // Any refused line empties lines and sourceLines, so a partly valid file is never sent; the
    // diagnostics remain and usable stays false.
    if (refused) {
        content.lines.clear();
        content.sourceLines.clear();
        content.hasProgramEnd = false;
        return content;
    }
    if (content.lines.isEmpty())
        content.diagnostics.append(QStringLiteral("no G-code lines (only comments or blank lines)"));
    content.usable = !content.lines.isEmpty();
    return content;
}

} // namespace GcodeFile
