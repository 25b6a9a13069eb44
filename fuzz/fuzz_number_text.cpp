// The number reader gives a finite value or nothing, and a value it gives reads back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "utils/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto value = NumberText::read(text);
    if (!value) return 0;
    if (!std::isfinite(*value)) std::abort();
    const auto again = NumberText::read(QString::number(*value, 'g', 17));
    if (!again || *again != *value) std::abort();
    return 0;
}
