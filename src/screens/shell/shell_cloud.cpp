#include "screens/shell/shell_cloud.h"

#include "state/app_store.h"

namespace ShellCloud {

bool signedIn(const AppStore& store) { return store.syncService().currentUser().has_value(); }

void syncNow(AppStore& store, std::function<void(const QString&)> done) {
    // The local stamp and save come first and stand whatever the cloud step does.
    store.triggerCloudSync();
    if (!signedIn(store)) return done(syncedLocally);
    AppStore* st = &store;
    store.syncSupabaseNow([st, done](std::optional<SyncError> error) {
        done(error ? syncQueuedOffline : syncedLive(st->supabaseEmail()));
    });
}

void appResumed(AppStore& store) { store.onAppResumed(); }

}  // namespace ShellCloud
