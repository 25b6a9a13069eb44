/*
 * Lets a screen save, share and restore backup files. Restoring is a chain: restoreFromFile()
 * picks a file, restorePath() reads it on a worker thread, and confirmAndRestore() asks the user
 * and passes the contents to BackupRestoreFlow. File dialogs and questions run their own event
 * loop and results come back later, so the screen may be gone afterwards; a QPointer to it is
 * tested before going on. Member rights are tested before data is written out or replaced, except
 * in onboarding.
 */
#include "screens/settings/backup_file_actions.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>

#include "platform/host_services.h"
#include "state/access_rules.h"
#include "state/app_store.h"
#include "state/snapshot.h"
#include "utils/clock.h"
#include "widgets/message_bar.h"

namespace BackupFileActions {
namespace {
QByteArray backupText(const AppStore& store) {
    // Written record by record: a large data set never exists as a whole document tree.
    std::string text = Snapshot::writeIndentedText(store.data(), AppClock::now().toLocal());
    // This constructor copies the bytes, so the result does not depend on the local string.
    return QByteArray(text.data(), qsizetype(text.size()));
}

void tell(const QPointer<QWidget>& screen, const QString& text) {
    if (screen && screen->isVisible()) MessageBar::showTransient(screen, text);
}

// During fresh onboarding the member's rights are not consulted at all; otherwise the RestoreData
// right decides.
bool mayRestore(const AppStore& store, bool isFreshOnboarding) {
    return isFreshOnboarding || mayTake(store, GuardedAction::RestoreData);
}
}  // namespace

QString notAllowedText() { return QStringLiteral("Only a member allowed to manage settings can restore or clear data."); }

// With a null screen nothing is disabled or shown, and the destructor then has nothing to undo.
Busy::Busy(QWidget* screen, const QString& step) : screen_(screen) {
    if (!screen) return;
    screen->setEnabled(false);
    // The null button text leaves out the Cancel button, as the step cannot be interrupted, and
    // the range 0 to 0 shows endless motion.
    auto* indicator = new QProgressDialog(step, QString(), 0, 0, screen->window());
    indicator->setObjectName(QStringLiteral("restoreBusy"));
    indicator->setWindowTitle(QStringLiteral("Please wait"));
    indicator->setWindowModality(Qt::WindowModal);
    // By default a progress dialog waits a few seconds before it appears; zero removes that delay.
    indicator->setMinimumDuration(0);
    indicator->setAutoClose(false);
    indicator->setAutoReset(false);
    indicator->setMinimumWidth(360);
    indicator->show();
    indicator_ = indicator;
}

// Either pointer may have been cleared with its window, so each is tested alone. The screen ends
// up enabled whatever its state was before; with two of these alive on one screen, the first to
// end enables it.
Busy::~Busy() {
    if (indicator_) {
        indicator_->hide();
        indicator_->deleteLater();
    }
    if (screen_) screen_->setEnabled(true);
}

// Returns at once, so both functions must own what they capture or point to things that outlive
// the work. `work` should report failure inside its Prepared, as prepareFile() does, because no
// exception is caught here.
void inBackground(QWidget* screen, std::function<BackupRestoreFlow::Prepared()> work,
                  std::function<void(const BackupRestoreFlow::Prepared&)> then) {
    QPointer<QWidget> guard(screen);
    QThreadPool::globalInstance()->start([guard, screen, work = std::move(work), then = std::move(then)] {
        auto result = std::make_shared<BackupRestoreFlow::Prepared>(work());
        // Delivered to the screen: dropped with it when it is gone by then.
        if (guard) QMetaObject::invokeMethod(screen, [guard, result, then] {
                // Tested again on the screen's own thread, since the screen can be destroyed while
                // the call waits in the queue.
                if (guard) then(*result);
            }, Qt::QueuedConnection);
    });
}

void downloadBackup(QWidget* screen, AppStore& store) {
    QPointer<QWidget> guard(screen);
    if (!mayTake(store, GuardedAction::ExportData)) return;
    // Written before the save dialog opens, so the file holds the books as they were when the
    // action was started.
    const QByteArray text = backupText(store);
    const QString name = BackupFileService::buildBackupFileName(store.activeFirm()->name, AppClock::now());
    const QString path = QFileDialog::getSaveFileName(screen, QStringLiteral("Save Tamberlo Backup File"), name,
                                                      QStringLiteral("JSON (*.json)"));
    // An empty path means the dialog was cancelled, which ends the action without a message.
    if (!guard || path.isEmpty()) return;
    const BackupWrite written = BackupFileService::writeAtomically(path, text);
    if (!written.ok()) return tell(guard, QStringLiteral("Could not save backup file: ") + written.error);
    tell(guard, QStringLiteral("Backup saved as ") + name + QStringLiteral("!"));
}

void shareBackup(QWidget* screen, AppStore& store, HostServices& host) {
    QPointer<QWidget> guard(screen);
    if (!mayTake(store, GuardedAction::ExportData)) return;
    const QString name = BackupFileService::buildBackupFileName(store.activeFirm()->name, AppClock::now());
    QString firm = store.activeFirm()->name.trimmed();
    if (firm.isEmpty()) firm = QStringLiteral("Tamberlo");
    const QString message = QStringLiteral("Tamberlo backup file (") + name + QStringLiteral(") for ") + firm +
                            QStringLiteral(". Restore anytime inside Settings → Sync, Backup & Data → Restore Backup File.");
    // An empty answer means there is nothing to report, so only a problem leads to a message.
    const QString problem = host.shareFile(backupText(store), name, message);
    if (!problem.isEmpty()) tell(guard, QStringLiteral("Could not share backup file: ") + problem);
}

// Without contents the failure text is shown and no question is asked. `pasted` does not alter the
// question; it picks the flow function that runs afterwards.
void confirmAndRestore(QWidget* screen, AppStore& store, const QString& fileName, const BackupRestoreFlow::Prepared& prepared,
                       bool isFreshOnboarding, bool pasted) {
    QPointer<QWidget> guard(screen);
    if (!prepared.contents) return tell(guard, prepared.failure);
    QMessageBox ask(QMessageBox::Question, QStringLiteral("Restore Backup File?"),
                    BackupFileService::restoreConfirmationText(fileName, prepared.contents->preview, isFreshOnboarding,
                                                               store.isSupabaseSignedIn()),
                    QMessageBox::NoButton, screen);
    ask.setObjectName(QStringLiteral("restoreConfirmation"));
    ask.setTextFormat(Qt::PlainText);  // names come from the file
    ask.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    QPushButton* yes = ask.addButton(QStringLiteral("Restore Now"), QMessageBox::AcceptRole);
    yes->setObjectName(QStringLiteral("restoreNowButton"));
    ask.exec();
    // Only the "Restore Now" button goes on; Cancel, Escape and closing the box all count as a
    // refusal.
    if (ask.clickedButton() != yes || !guard) return;
    // The active member may have changed while the question was open.
    if (!mayRestore(store, isFreshOnboarding)) return tell(guard, notAllowedText());
    // Shared so that the completion callback can keep the indicator up after this function has
    // returned.
    auto busy = std::make_shared<Busy>(screen, QStringLiteral("Restoring your books…"));
    auto finished = [guard, busy](const QString& message) mutable {
        busy.reset();
        tell(guard, message);
    };
    // The two differ in more than wording: restore() also pushes the new books to the cloud when
    // signed in, while paste() does not.
    if (pasted) BackupRestoreFlow::paste(store, prepared.contents, finished);
    else BackupRestoreFlow::restore(store, prepared.contents, finished);
}

// Tests no rights itself; confirmAndRestore() does so before anything is replaced. The store is
// captured as a pointer and must outlive the background read.
void restorePath(QWidget* screen, AppStore& store, const QString& path, bool isFreshOnboarding) {
    auto busy = std::make_shared<Busy>(screen, QStringLiteral("Reading the backup file…"));
    const QString fileName = QFileInfo(path).fileName();
    AppStore* s = &store;
    inBackground(
        screen, [path] { return BackupRestoreFlow::prepareFile(path); },
        [screen, s, fileName, isFreshOnboarding, busy](const BackupRestoreFlow::Prepared& prepared) mutable {
            busy.reset();
            confirmAndRestore(screen, *s, fileName, prepared, isFreshOnboarding, false);
        });
}

void restoreFromFile(QWidget* screen, AppStore& store, bool isFreshOnboarding) {
    QPointer<QWidget> guard(screen);
    // Tested before the file dialog, so a member without the right gets the explanation instead of
    // picking a file in vain.
    if (!mayRestore(store, isFreshOnboarding)) return tell(guard, notAllowedText());
    const QString path = QFileDialog::getOpenFileName(screen, QStringLiteral("Select Tamberlo Backup (.json)"), QString(),
                                                      QStringLiteral("JSON (*.json)"));
    if (path.isEmpty() || !guard) return;
    restorePath(screen, store, path, isFreshOnboarding);
}

}  // namespace BackupFileActions
