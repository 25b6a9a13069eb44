// Whatever the date reader accepts, the writer gives back in a form the reader accepts again.
#include <cstdint>
#include <cstdlib>

#include "utils/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = DateTime::parse(text);
    if (!parsed) return 0;
    const QString written = parsed->toIso();
    const auto again = DateTime::parse(written);
    if (!again || again->toIso() != written) std::abort();
    return 0;
}
