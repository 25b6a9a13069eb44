#pragma once
#include <QPlainTextEdit>
#include <QWidget>

class AppStore;
class HostServices;
class QLabel;
class QPushButton;
class StatusPill;

// The account and sync status card: who is signed in, the last sync and the last error, and the
// account's actions. It keeps no state of its own and follows the store.
class SupabaseSyncCard : public QWidget {
    Q_OBJECT
public:
    explicit SupabaseSyncCard(AppStore& appStore, QWidget* parent = nullptr);
    void refresh();
    // The typed confirmation, then the deletion.
    void confirmDeleteAccount();

private:
    AppStore& appStore_;
    QLabel* title_ = nullptr;
    QWidget* pillHolder_ = nullptr;
    StatusPill* pill_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* signIn_ = nullptr;
    QPushButton* signUp_ = nullptr;
    QPushButton* push_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* slug_ = nullptr;
    QPushButton* signOut_ = nullptr;
    QPushButton* delete_ = nullptr;
};

// The paste box: a backup pasted whole can be megabytes on one line, which a text edit lays out
// for a minute. A large paste is kept aside whole and the box shows its beginning and its size;
// typing afterwards starts the box afresh.
class PasteBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // Pastes longer than this are kept aside.
    static constexpr qsizetype keptAsideFrom = 20000;
    explicit PasteBox(QWidget* parent = nullptr);
    // What was pasted or typed, whole.
    QString wholeText() const;
    bool holdsKeptText() const { return !kept_.isEmpty(); }
    void takePaste(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString kept_;
};

// The "Sync, Backup & Data" tab of the settings screen: the sync card, then the backup file card
// with its six buttons.
class SyncBackupTab : public QWidget {
    Q_OBJECT
public:
    explicit SyncBackupTab(AppStore& store, QWidget* parent = nullptr);
    void openImportBackupDialog();
    void confirmClearAll();

private:
    void refresh();

    AppStore& store_;
    QPushButton* download_ = nullptr;
    QPushButton* share_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* paste_ = nullptr;
    QPushButton* clear_ = nullptr;
};
