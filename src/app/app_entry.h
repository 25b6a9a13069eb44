#pragma once

// The one binary boundary between the host program and the application library.
// Plain C so that either side can be rebuilt alone; the host refuses a library
// whose interface version it does not know.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TAMBERLO_APP_INTERFACE_VERSION 1u
#define TAMBERLO_APP_ENTRY_SYMBOL "tamberloAppEntry"
// What `main` may return besides 0 (go on and make the view) and a failure code: the
// application has done all it will (it told the user why), and the program ends with
// exit code 0 without a window.
#define TAMBERLO_APP_FINISHED 0x7461u

typedef void (*TamberloReplyFn)(void* context, const char* data, size_t size);

// What the host offers the application while it runs.
typedef struct TamberloHostInterface {
    uint32_t version;
    void* host;
    // Absolute UTF-8 path of the asset folder inside data/.
    const char* assetsDir;
    // Sends one encoded platform message to the native plug-in on `channel`. Returns 0
    // when no plug-in listens there; otherwise 1, after `reply` was called once.
    int (*sendPlatformMessage)(void* host, const char* channel, const char* message, size_t size,
                               TamberloReplyFn reply, void* replyContext);
} TamberloHostInterface;

// What the application library offers the host.
typedef struct TamberloAppInterface {
    uint32_t version;
    // Runs once before any view. Arguments are the command-line arguments after the
    // program name, UTF-8. Returns 0 on success, TAMBERLO_APP_FINISHED when the program
    // is to end at once without a failure, anything else on failure.
    int (*main)(const TamberloHostInterface* host, int argc, const char* const* argv);
    // Makes the root view inside `parent` (a QWidget*); null when it cannot be made.
    void* (*createRootView)(void* parent);
    void (*destroyRootView)(void* view);
} TamberloAppInterface;

// Exported by the library under TAMBERLO_APP_ENTRY_SYMBOL. Returns null when the
// library cannot serve a host of `hostVersion`.
typedef const TamberloAppInterface* (*TamberloAppEntryFn)(uint32_t hostVersion);

#ifdef __cplusplus
}
#endif
