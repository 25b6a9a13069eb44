// Entry point of the application library; the host loads this library and calls in here.

#include "app/app_entry.h"
#include "app/app_locale.h"
#include "app/host_bridge.h"
#include "app/tamberlo_app.h"

namespace {

int appMain(const TamberloHostInterface* host, int, const char* const*) {
    // The application reads no command-line arguments.
    HostBridge::attach(host);
    // Before the host asks for the root view, so no widget is made with another locale.
    applyAppLocale();
    return 0;
}

void* createRootView(void* parent) { return new TamberloApp(static_cast<QWidget*>(parent)); }

void destroyRootView(void* view) { delete static_cast<QWidget*>(view); }

constexpr TamberloAppInterface appInterface{TAMBERLO_APP_INTERFACE_VERSION, appMain, createRootView, destroyRootView};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TamberloAppInterface* tamberloAppEntry(uint32_t hostVersion) {
    return hostVersion == TAMBERLO_APP_INTERFACE_VERSION ? &appInterface : nullptr;
}
