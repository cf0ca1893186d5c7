// One libFuzzer program per reader; SCRIBO_FUZZ_TARGET names the entry.
#include "fuzzentries.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Set once by LLVMFuzzerInitialize; each input then calls it with no null check, which holds
// because an unknown target name aborts the process before any input runs.
FuzzEntry::Run entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzEntry::setUpProcess(argc, argv, true);
    entry = FuzzEntry::find(QStringLiteral(SCRIBO_FUZZ_TARGET));
    if (!entry) {
        std::fprintf(stderr, "no fuzz entry named %s\n", SCRIBO_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    entry(data, size);
    return 0;
}
