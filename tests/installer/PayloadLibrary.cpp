// A small library the installation tests deliver and install. Its registration
// entry point notes its variant in the file named by DORRINKALE_TEST_LOG, so a
// test sees which copy was loaded, and answers with PAYLOAD_STATUS.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef PAYLOAD_STATUS
#define PAYLOAD_STATUS 0
#endif

extern "C" {

// Differs between variants, so that two builds of one version differ in their bytes.
[[gnu::used]] const char kPayloadVariant[] = PAYLOAD_VARIANT;

#ifndef PAYLOAD_WITHOUT_ENTRY
[[gnu::visibility("default")]] std::int32_t DllRegisterServer()
{
    if (const char* log = std::getenv("DORRINKALE_TEST_LOG")) {
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", kPayloadVariant);
            std::fclose(f);
        }
    }
    return static_cast<std::int32_t>(PAYLOAD_STATUS);
}
#endif
}
