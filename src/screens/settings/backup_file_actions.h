#pragma once
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "screens/settings/backup_restore_flow.h"

class AppStore;
class HostServices;
class QProgressDialog;
class QWidget;

// The three backup file actions the settings screen and onboarding offer. Each shows its own
// transient message, only while the screen that started it is still shown.
namespace BackupFileActions {

// While a restore reads or writes off the UI thread: the screen's controls are disabled and a
// window-modal busy indicator names the step, while the window keeps painting. Lasts as long as
// the object.
class Busy {
public:
    Busy(QWidget* screen, const QString& step);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    QPointer<QWidget> screen_;
    QPointer<QProgressDialog> indicator_;
};

void downloadBackup(QWidget* screen, AppStore& store);
void shareBackup(QWidget* screen, AppStore& store, HostServices& host);
// Picks a file, then as `restorePath`. Outside onboarding only a member who may restore data is
// offered it, and it is checked again at each step.
void restoreFromFile(QWidget* screen, AppStore& store, bool isFreshOnboarding = false);
// Reads and checks the file behind the busy indicator, then as `confirmAndRestore`.
void restorePath(QWidget* screen, AppStore& store, const QString& path, bool isFreshOnboarding);
// The preview, the "Restore Now" / "Cancel" confirmation, then the restore behind the busy
// indicator and its message. Pasted text uses the same steps with its own messages.
void confirmAndRestore(QWidget* screen, AppStore& store, const QString& fileName, const BackupRestoreFlow::Prepared& prepared,
                       bool isFreshOnboarding, bool pasted);
// Runs `work` on a worker thread and `then` with its result on the screen's thread, only while
// the screen still exists.
void inBackground(QWidget* screen, std::function<BackupRestoreFlow::Prepared()> work,
                  std::function<void(const BackupRestoreFlow::Prepared&)> then);
// What a member without the right to restore is told.
QString notAllowedText();

}  // namespace BackupFileActions
