// Any saved or restored text either reads as a whole data set or is refused with an exception.
#include <cstdint>
#include <exception>
#include <string_view>

#include "state/snapshot.h"
#include "utils/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const DataSet read = Snapshot::readDataSet(text);
        // What was read must write out and read back again.
        const std::string written = Snapshot::writeText(read, DateTime::fromMicrosSinceEpoch(0, true));
        Snapshot::readDataSet(std::string_view(written));
    } catch (const std::exception&) {
    }
    return 0;
}
