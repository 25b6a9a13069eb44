#include "screens/shell/shell_cloud.h"

#include "state/app_store.h"

namespace ShellCloud {

bool signedIn(const AppStore& store) { return store.syncService().isSignedIn(); }

void syncNow(AppStore& store, std::function<void(const QString&)> done) {
    // Every change is already saved when it is made; the cloud session's own sync is not part
    // of this build yet, so a signed-in user's sync stays queued.
    done(signedIn(store) ? syncQueuedOffline : syncedLocally);
}

void appResumed(AppStore&) {}

}  // namespace ShellCloud
