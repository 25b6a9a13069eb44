#pragma once
#include <QString>
#include <functional>

class AppStore;

// What the shell asks of the store's cloud session.
namespace ShellCloud {

bool signedIn(const AppStore& store);

// The sync button: completes once with the message to show.
void syncNow(AppStore& store, std::function<void(const QString& message)> done);

// The window came back after it was hidden or minimised.
void appResumed(AppStore& store);

inline const QString syncedLocally = QStringLiteral("Business data synced locally!");
inline const QString syncQueuedOffline = QStringLiteral("Saved locally (cloud sync queued offline).");
inline QString syncedLive(const QString& email) { return QStringLiteral("Synced live with ") + email + QStringLiteral("!"); }

}  // namespace ShellCloud
