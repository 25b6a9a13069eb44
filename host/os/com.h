#pragma once

// The component apartment of the main thread. Nothing here needs one; the calls stay
// so that start-up and tear-down keep their order on every platform.
namespace os {

inline void initializeComApartment() {}
inline void uninitializeComApartment() {}

}  // namespace os
