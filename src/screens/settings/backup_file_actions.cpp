#include "screens/settings/backup_file_actions.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringDecoder>
#include <stdexcept>

#include "platform/host_services.h"
#include "screens/settings/backup_restore_flow.h"
#include "state/app_store.h"
#include "utils/clock.h"
#include "utils/json_io.h"
#include "widgets/message_bar.h"

namespace BackupFileActions {
namespace {
QByteArray backupText(const AppStore& store) {
    const std::string text = JsonIo::dump(store.toBackupJson(), 2);
    return QByteArray(text.data(), qsizetype(text.size()));
}

void tell(const QPointer<QWidget>& screen, const QString& text) {
    if (screen && screen->isVisible()) MessageBar::showTransient(screen, text);
}
}  // namespace

PickedFile readBackupFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes);
    if (decode.hasError()) throw std::runtime_error("The file is not UTF-8 text.");
    return {QFileInfo(path).fileName(), text};
}

void downloadBackup(QWidget* screen, AppStore& store) {
    QPointer<QWidget> guard(screen);
    const QByteArray text = backupText(store);
    const QString name = BackupFileService::buildBackupFileName(store.activeFirm()->name, AppClock::now());
    const QString path = QFileDialog::getSaveFileName(screen, QStringLiteral("Save Tamberlo Backup File"), name,
                                                      QStringLiteral("JSON (*.json)"));
    if (!guard || path.isEmpty()) return;
    const BackupWrite written = BackupFileService::writeAtomically(path, text);
    if (!written.ok()) return tell(guard, QStringLiteral("Could not save backup file: ") + written.error);
    tell(guard, QStringLiteral("Backup saved as ") + name + QStringLiteral("!"));
}

void shareBackup(QWidget* screen, AppStore& store, HostServices& host) {
    QPointer<QWidget> guard(screen);
    const QString name = BackupFileService::buildBackupFileName(store.activeFirm()->name, AppClock::now());
    QString firm = store.activeFirm()->name.trimmed();
    if (firm.isEmpty()) firm = QStringLiteral("Tamberlo");
    const QString message = QStringLiteral("Tamberlo backup file (") + name + QStringLiteral(") for ") + firm +
                            QStringLiteral(". Restore anytime inside Settings → Sync, Backup & Data → Restore Backup File.");
    const QString problem = host.shareFile(backupText(store), name, message);
    if (!problem.isEmpty()) tell(guard, QStringLiteral("Could not share backup file: ") + problem);
}

void restorePicked(QWidget* screen, AppStore& store, const PickedFile& file, bool isFreshOnboarding) {
    QPointer<QWidget> guard(screen);
    const BackupRestoreFlow::Prepared prepared = BackupRestoreFlow::prepare(file.rawJson);
    if (!prepared.preview) return tell(guard, prepared.failure);
    QMessageBox ask(QMessageBox::Question, QStringLiteral("Restore Backup File?"),
                    BackupFileService::restoreConfirmationText(file.fileName, *prepared.preview, isFreshOnboarding,
                                                               store.isSupabaseSignedIn()),
                    QMessageBox::NoButton, screen);
    ask.setObjectName(QStringLiteral("restoreConfirmation"));
    ask.setTextFormat(Qt::PlainText);  // names come from the file
    ask.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    QPushButton* yes = ask.addButton(QStringLiteral("Restore Now"), QMessageBox::AcceptRole);
    yes->setObjectName(QStringLiteral("restoreNowButton"));
    ask.exec();
    if (ask.clickedButton() != yes || !guard) return;
    const QString message = BackupRestoreFlow::restore(store, *prepared.preview, file.rawJson);
    tell(guard, message);
}

void restoreFromFile(QWidget* screen, AppStore& store, bool isFreshOnboarding) {
    QPointer<QWidget> guard(screen);
    const QString path = QFileDialog::getOpenFileName(screen, QStringLiteral("Select Tamberlo Backup (.json)"), QString(),
                                                      QStringLiteral("JSON (*.json)"));
    if (path.isEmpty() || !guard) return;
    PickedFile file;
    try {
        file = readBackupFile(path);
    } catch (const std::exception& e) {
        return tell(guard, QStringLiteral("Restore failed: ") + QString::fromUtf8(e.what()));
    }
    restorePicked(screen, store, file, isFreshOnboarding);
}

}  // namespace BackupFileActions
