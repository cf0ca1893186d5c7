/*
 * Maps GRBL 1.1's numbered error and alarm replies to short English meanings through two switch
 * tables. replyCode() extracts the number from a reply line and accepts only one to four ASCII
 * digits after the first colon.
 */
#include "device/grblcodes.h"

#include <QRegularExpression>

namespace GrblCodes {

QString errorMeaning(int code)
{
    // Codes 18 and 19, anything above 38, and zero or negative codes fall to the default text.
    switch (code) {
    case 1: return QStringLiteral("a word has no letter");
    case 2: return QStringLiteral("a value is missing or its number format is invalid");
    case 3: return QStringLiteral("'$' command not recognised or not supported");
    case 4: return QStringLiteral("negative value where a positive one is expected");
    case 5: return QStringLiteral("homing is not enabled in the settings");
    case 6: return QStringLiteral("step pulse shorter than 3 microseconds");
    case 7: return QStringLiteral("settings memory read failed; defaults restored");
    case 8: return QStringLiteral("'$' command refused because the controller is not idle");
    case 9: return QStringLiteral("G-code locked out during an alarm or a jog");
    case 10: return QStringLiteral("soft limits need homing enabled");
    case 11: return QStringLiteral("line longer than the controller accepts; not executed");
    case 12: return QStringLiteral("a setting would exceed the maximum step rate");
    case 13: return QStringLiteral("safety door opened");
    case 14: return QStringLiteral("start-up or build-info line too long to store");
    case 15: return QStringLiteral("jog target exceeds the machine's travel; jog ignored");
    case 16: return QStringLiteral("invalid jog command");
    case 17: return QStringLiteral("laser mode needs PWM output");
    case 20: return QStringLiteral("unsupported or invalid G-code command");
    case 21: return QStringLiteral("two commands of the same modal group in one line");
    case 22: return QStringLiteral("feed rate not set");
    case 23: return QStringLiteral("the command needs an integer value");
    case 24: return QStringLiteral("two commands needing axis words in one line");
    case 25: return QStringLiteral("a word repeated in one line");
    case 26: return QStringLiteral("no axis words for a command that needs them");
    case 27: return QStringLiteral("invalid line number");
    case 28: return QStringLiteral("a required value word is missing");
    case 29: return QStringLiteral("work coordinate systems G59.x not supported");
    case 30: return QStringLiteral("G53 only with G0 or G1");
    case 31: return QStringLiteral("axis words in a line that uses none");
    case 32: return QStringLiteral("arc without an in-plane axis word");
    case 33: return QStringLiteral("invalid motion target");
    case 34: return QStringLiteral("invalid arc radius");
    case 35: return QStringLiteral("arc without an in-plane offset word");
    case 36: return QStringLiteral("unused value words in the line");
    case 37: return QStringLiteral("tool length offset not on the configured axis");
    case 38: return QStringLiteral("tool number above the supported maximum");
    default: return QStringLiteral("unknown error");
    }
}

QString alarmMeaning(int code)
{
    // Only codes 1 to 10 are named; 6 to 10 are the range isHomingAlarm() treats as homing
    // failures.
    switch (code) {
    case 1: return QStringLiteral("hard limit switch triggered; position likely lost, home again");
    case 2: return QStringLiteral("soft limit: a motion target exceeds the machine's travel; position kept");
    case 3: return QStringLiteral("reset while moving; position likely lost, home again");
    case 4: return QStringLiteral("probe not in the expected state before a probe cycle");
    case 5: return QStringLiteral("probe did not touch within the programmed travel");
    case 6: return QStringLiteral("homing failed: the homing cycle was reset");
    case 7: return QStringLiteral("homing failed: safety door opened during homing");
    case 8: return QStringLiteral("homing failed: pull-off did not clear the limit switch");
    case 9: return QStringLiteral("homing failed: limit switch not found within the search distance");
    case 10: return QStringLiteral("homing failed: the second switch of a dual axis did not trigger");
    default: return QStringLiteral("unknown alarm");
    }
}

int replyCode(const QString &line)
{
    // The prefix before the first colon is not checked, so "error:20" and "ALARM:3" both give
    // their numbers, and so does any other "word:N" line.
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return -1;
    // trimmed() removes the trailing "\r\n" and surrounding spaces before the digits are counted,
    // so "error:9\r\n" gives 9.
    const QString digits = line.mid(colon + 1).trimmed();
    // Codes are small; more than four digits is not a code (and must not
    // reach an integer conversion that could overflow).
    if (digits.isEmpty() || digits.size() > 4)
        return -1;
    for (const QChar c : digits) {
        // isDigit() also accepts digits of other scripts, and the upper bound keeps only '0' to
        // '9'. A sign or inner space, as in "error:-1" or "error:1 2", gives -1.
        if (!c.isDigit() || c.unicode() > '9')
            return -1;
    }
    // At most four ASCII digits reach here, so the result lies in 0 to 9999; leading zeros are
    // accepted, and "error:020" gives 20.
    return digits.toInt();
}

} // namespace GrblCodes
