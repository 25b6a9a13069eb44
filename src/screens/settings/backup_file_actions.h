#pragma once
#include <QString>
#include <optional>

class AppStore;
class HostServices;
class QWidget;

// The three backup file actions the settings screen and onboarding offer. Each shows its own
// transient message, only while the screen that started it is still shown.
namespace BackupFileActions {

// A picked file: its name without the folder and its text.
struct PickedFile {
    QString fileName;
    QString rawJson;
};
// Reads a backup file as UTF-8; fails (with the reason) on a file that cannot be read or decoded.
PickedFile readBackupFile(const QString& path);

void downloadBackup(QWidget* screen, AppStore& store);
void shareBackup(QWidget* screen, AppStore& store, HostServices& host);
void restoreFromFile(QWidget* screen, AppStore& store, bool isFreshOnboarding = false);
// The rest of a restore once a file was picked: preview, confirmation, restore, message.
void restorePicked(QWidget* screen, AppStore& store, const PickedFile& file, bool isFreshOnboarding);

}  // namespace BackupFileActions
