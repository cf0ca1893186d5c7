#pragma once
// The readers of outside bytes, each behind one entry that takes raw bytes.
// The libFuzzer programs in this folder call them, and so does the ordinary
// replay test of tests/data/regressions/, so a crash found once stays fixed.
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FuzzEntry {

using Run = void (*)(const uint8_t *data, size_t size);

struct Target
{
    const char *name;
    Run run;
};

// Every target, by name (the names are the folder names under
// tests/data/regressions/ and the suffixes of the fuzz_* programs).
const QList<Target> &targets();
// Null when there is no such target.
Run find(const QString &name);

// Once per process, before the first run: with `isolateHome`, HOME and the
// XDG folders in a fresh temporary folder (settings and logs of a fuzz run
// never touch the user's); a GUI application on the offscreen platform
// (targets build canvas items) unless one exists; the diagnostic channel
// silenced (the readers report bad input on it, which would drown the
// fuzzer's own output).
void setUpProcess(int *argc, char ***argv, bool isolateHome);

} // namespace FuzzEntry
