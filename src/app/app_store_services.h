#pragma once
#include "state/app_store.h"

// The services of the running application: the books and the preferences file in the application data folder,
// the cloud service of this build and the event loop's timers.
AppStoreServices standardAppStoreServices();
