/*
 * Builds the services the application's store runs on and hands their ownership to the caller.
 */
#include "app/app_store_services.h"

#include "platform/file_preferences_store.h"
#include "services/cloud/supabase_sync_service.h"
#include "state/offline_sync_service.h"

AppStoreServices standardAppStoreServices() {
    AppStoreServices services;
    services.preferences = std::make_unique<FilePreferencesStore>(FilePreferencesStore::defaultFolder());
    services.books = std::make_unique<BooksDatabase>(BooksDatabase::defaultPath());
    // The URL is a string literal fixed at compile time, so each build always gets the same kind
    // of sync service.
    if (QStringLiteral(TAMBERLO_SUPABASE_URL).isEmpty())
        services.sync = std::make_unique<OfflineSyncService>();
    else
        services.sync = std::make_unique<SupabaseSyncService>(SupabaseSyncService::standardOptions());
    services.timers = std::make_unique<QtTimerFactory>();
    return services;
}
