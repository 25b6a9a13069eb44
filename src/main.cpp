// Entry point of the application library; the host loads this library and calls in here.

#include "app/app_entry.h"
#include "app/books_claim.h"
#include "app/host_bridge.h"
#include "app/tamberlo_app.h"
#include "state/books_database.h"
#include "state/books_lock.h"

#include <QMessageBox>

namespace {

int appMain(const TamberloHostInterface* host, int, const char* const*) {
    // The application reads no command-line arguments.
    HostBridge::attach(host);
    // Held until the process ends: a second copy on the same books would overwrite this one's records.
    static BooksLock booksLock(BooksDatabase::defaultPath());
    const bool claimed = claimBooks(booksLock, [](const QString& message) {
        QMessageBox::information(nullptr, QStringLiteral("Tamberlo"), message);
    });
    return claimed ? 0 : int(TAMBERLO_APP_FINISHED);
}

void* createRootView(void* parent) { return new TamberloApp(static_cast<QWidget*>(parent)); }

void destroyRootView(void* view) { delete static_cast<QWidget*>(view); }

constexpr TamberloAppInterface appInterface{TAMBERLO_APP_INTERFACE_VERSION, appMain, createRootView, destroyRootView};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TamberloAppInterface* tamberloAppEntry(uint32_t hostVersion) {
    return hostVersion == TAMBERLO_APP_INTERFACE_VERSION ? &appInterface : nullptr;
}
