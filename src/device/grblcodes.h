#pragma once

#include <QString>

// What GRBL 1.1's numbered replies mean, in the program's own words (English;
// the panels translate by code where they show them).
namespace GrblCodes {

// The meaning of "error:<code>", or "unknown error" for a code GRBL 1.1 does not use.
QString errorMeaning(int code);

// The meaning of "ALARM:<code>", or "unknown alarm".
QString alarmMeaning(int code);

// The code of an "error:N" or "ALARM:N" line (trailing "\r\n" allowed), or -1
// when the number is missing, malformed or beyond any code GRBL could send.
int replyCode(const QString &line);

// GRBL's answer to "$H" on a board whose homing is disabled.
inline constexpr int HomingDisabled = 5;
// "Unsupported or invalid G-code command": what stock boards answer to M106/M107.
inline constexpr int UnsupportedCommand = 20;
// Homing failures: after these the link never unlocks the machine by itself.
inline bool isHomingAlarm(int code) { return code >= 6 && code <= 10; }

} // namespace GrblCodes
