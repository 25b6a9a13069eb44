/*
 * Builds the settings tab for cloud sync and local backups as two cards in a scroll area, one for
 * the cloud account and one for backup files and clearing data. Both cards are built once with all
 * their buttons; after that the store's changed signal drives refresh, which shows, hides or
 * relabels them from the login state, the sync state and the member's rights. Clicks pass the real
 * work to the store or the backup helpers, and results come back as short messages. Because rights
 * can change while a question is open, the deletion and clearing steps check them both before and
 * after asking. Pasted backups go through a text box that holds a very long text aside and shows
 * just its beginning, then through a background read, and finally the confirmation step.
 */
#include "screens/settings/sync_backup_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "screens/entry_points.h"
#include "screens/settings/auth_dialog.h"
#include "screens/settings/backup_file_actions.h"
#include "screens/settings/backup_restore_flow.h"
#include "state/access_rules.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "state/snapshot.h"
#include "utils/app_formatters.h"
#include "utils/clock.h"
#include "utils/json_io.h"
#include "widgets/flow_layout.h"
#include "widgets/message_bar.h"
#include "widgets/premium_card.h"
#include "widgets/section_header.h"
#include "widgets/status_pill.h"

namespace {
// The pill colours the account's two states are known by.
const QColor kSignedOutBlue(0x1D, 0x4F, 0xB8);
const QColor kSignedInGreen(0x04, 0x78, 0x57);

// Turning autoDefault off matters inside the dialogs: Qt makes push buttons there auto-default, so
// Enter in the DELETE field could otherwise press one of them. The name becomes the object name
// and the variant a dynamic property, so both must be set here for each new button.
QPushButton* button(const QString& text, const char* name, const char* variant, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("variant", variant);
    b->setAutoDefault(false);
    return b;
}

// Takes a QPointer because results can arrive after the screen was destroyed; it then reads as
// null and the message is dropped. A screen that still exists but is hidden gets no message
// either.
void tell(const QPointer<QWidget>& screen, const QString& text) {
    if (screen && screen->isVisible()) MessageBar::showTransient(screen, text);
}
}  // namespace

// Creates every button for both the signed-in and the signed-out state; the closing refresh call
// picks which ones show, so it has to come after all the widgets exist.
SupabaseSyncCard::SupabaseSyncCard(AppStore& appStore, QWidget* parent) : QWidget(parent), appStore_(appStore) {
    setObjectName(QStringLiteral("syncCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    title_ = new QLabel(QStringLiteral("Supabase Live Cloud Sync & Account"), this);
    title_->setFont(AppTheme::font(16, 800));
    title_->setWordWrap(true);
    head->addWidget(title_, 1);
    // A fixed holder keeps the pill's place in the heading row, so refresh can replace the pill
    // without touching the row's layout.
    pillHolder_ = new QWidget(this);
    auto* pillRow = new QHBoxLayout(pillHolder_);
    pillRow->setContentsMargins(0, 0, 0, 0);
    head->addWidget(pillHolder_, 0, Qt::AlignTop);
    column->addLayout(head);
    subtitle_ = new QLabel(this);
    subtitle_->setObjectName(QStringLiteral("syncSubtitle"));
    subtitle_->setProperty("tone", "muted");
    subtitle_->setWordWrap(true);
    // Plain text keeps an email address that contains markup characters from being read as rich
    // text; the error label below is set the same way.
    subtitle_->setTextFormat(Qt::PlainText);
    column->addWidget(subtitle_);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("syncError"));
    error_->setProperty("tone", "error");
    error_->setWordWrap(true);
    error_->setTextFormat(Qt::PlainText);
    column->addWidget(error_);

    auto* buttons = new FlowLayout(8, 8);
    signIn_ = button(QStringLiteral("Sign In with Email"), "signInButton", "filled", this);
    signUp_ = button(QStringLiteral("Create Free Cloud Account"), "signUpButton", "outlined", this);
    push_ = button(QStringLiteral("Sync Now (Push)"), "syncNowButton", "filled", this);
    restore_ = button(QStringLiteral("Restore from Cloud"), "restoreCloudButton", "outlined", this);
    slug_ = button(QString(), "copySlugButton", "outlined", this);
    signOut_ = button(QStringLiteral("Sign Out"), "signOutButton", "text", this);
    delete_ = button(QStringLiteral("Delete Account"), "deleteAccountButton", "dangerOutlined", this);
    for (auto* b : {signIn_, signUp_, push_, restore_, slug_, signOut_, delete_}) buttons->addWidget(b);
    column->addLayout(buttons);

    // Using this as the connection context ends the click handlers with the card, but not the
    // callbacks handed to the store. Those outlive the click and need their own guard.
    QPointer<QWidget> self(this);
    connect(signIn_, &QPushButton::clicked, this, [this] { SupabaseAuthDialog::show(this, appStore_, false); });
    connect(signUp_, &QPushButton::clicked, this, [this] { SupabaseAuthDialog::show(this, appStore_, true); });
    connect(push_, &QPushButton::clicked, this, [this, self] {
        appStore_.pushAllToSupabase(false, [self](std::optional<SyncError> error) {
            tell(self, error ? QStringLiteral("Sync failed: ") + error->printed()
                             : QStringLiteral("All records & public storefront synced to Supabase!"));
        });
    });
    connect(restore_, &QPushButton::clicked, this, [this, self] {
        if (!mayTake(appStore_, GuardedAction::RestoreFromCloud)) return tell(self, BackupFileActions::notAllowedText());
        // Remembers the safety backup known before the pull. If the value differs afterwards, this
        // pull brought a new one and the message gains the note about it; if it is unchanged, an
        // older backup is not announced as new.
        const std::optional<QString> keptBefore = appStore_.lastSafetyBackup();
        appStore_.pullAllFromSupabase(false, [this, self, keptBefore](SyncResult<bool> pulled) {
            // This test must come first: the lines below reach appStore_ through this, which is
            // gone once self is null.
            if (!self) return;
            if (!pulled.ok()) return tell(self, QStringLiteral("Restore failed: ") + pulled.error->printed());
            // A pull can succeed and still hold false, which means there was nothing in the cloud
            // to restore. The value is read only after ok() has ruled out an error.
            if (!*pulled.value) return tell(self, QStringLiteral("No cloud records saved yet — tap Sync Now first."));
            QString text = QStringLiteral("Restored latest data from Supabase!");
            if (appStore_.lastSafetyBackup() != keptBefore) text += BackupRestoreFlow::keptNote(appStore_);
            tell(self, text);
        });
    });
    connect(slug_, &QPushButton::clicked, this, [this] {
        const QString slug = appStore_.syncService().storeSlugFor(*appStore_.activeFirm());
        QApplication::clipboard()->setText(slug);
        MessageBar::showTransient(this, QStringLiteral("Copied live public store slug: ") + slug);
    });
    connect(signOut_, &QPushButton::clicked, this, [this] { appStore_.signOutSupabase(); });
    connect(delete_, &QPushButton::clicked, this, &SupabaseSyncCard::confirmDeleteAccount);
    // Sign-in, sign-out and sync progress all reach the card by this signal; the button handlers
    // never update the widgets themselves.
    connect(&appStore_, &AppStore::changed, this, &SupabaseSyncCard::refresh);
    refresh();
}

// Sets every changing part of the card from the store's present state and keeps nothing from the
// last call, so it can run any number of times and in any order with other updates.
void SupabaseSyncCard::refresh() {
    const bool signedIn = appStore_.syncService().currentUser().has_value();
    const bool busy = appStore_.isSyncing();
    // Being busy changes just the wording, while colour and icon follow the login. A signed-in
    // sync shows "Syncing..." in green with the sync icon; a signed-out one shows it in blue with
    // the cloud icon.
    const StatusPillLook look{busy ? QStringLiteral("Syncing...")
                                   : signedIn ? QStringLiteral("Live Connected") : QStringLiteral("Offline / Local"),
                              signedIn ? kSignedInGreen : kSignedOutBlue, signedIn ? AppIcon::Sync : AppIcon::Cloud};
    // The pill is rebuilt only when its look differs, so frequent change signals do not recreate
    // it. Deleting a widget also takes it out of its layout, which leaves the holder free for the
    // new one.
    if (!pill_ || pill_->look() != look) {
        delete pill_;
        pill_ = new StatusPill(look, pillHolder_);
        pill_->setObjectName(QStringLiteral("syncPill"));
        pillHolder_->layout()->addWidget(pill_);
    }
    if (signedIn) {
        const auto& last = appStore_.lastCloudSync();
        subtitle_->setText(QStringLiteral("Account: ") + appStore_.syncService().currentEmail() +
                           QStringLiteral(" • Auto-Backup ON (Live across all devices) • Mumbai (ap-south-1) • ") +
                           (last ? QStringLiteral("Synced ") + AppFormatters::dateTime(*last) : QStringLiteral("Realtime Ready")));
    } else {
        subtitle_->setText(QStringLiteral("Sign up or log in with ANY Email ID to enable automatic live backup & sync across "
                                          "all Android phones & Windows PCs, plus live online store orders."));
    }
    const auto& error = appStore_.syncError();
    error_->setText(error ? *error : QString());
    // An error that is set but empty hides the label too, so no blank row appears.
    error_->setVisible(error.has_value() && !error->isEmpty());
    signIn_->setVisible(!signedIn);
    signUp_->setVisible(!signedIn);
    for (auto* b : {push_, slug_, signOut_}) b->setVisible(signedIn);
    // Restoring and deleting need both a login and the matching right, while the three buttons
    // above need just the login.
    restore_->setVisible(signedIn && mayTake(appStore_, GuardedAction::RestoreFromCloud));
    delete_->setVisible(signedIn && mayTake(appStore_, GuardedAction::DeleteAccount));
    // Running work blocks the account actions so that a second one cannot be started on top. The
    // slug button is left out, as it only reads and copies a name.
    for (auto* b : {signIn_, signUp_, push_, restore_, signOut_, delete_}) b->setEnabled(!busy);
    if (signedIn) slug_->setText(QStringLiteral("Copy Slug: ") + appStore_.syncService().storeSlugFor(*appStore_.activeFirm()));
}

// Asks for a typed confirmation, then has the store delete the account. The right is checked
// before the question, so a member without it never sees the dialog, and again after it.
void SupabaseSyncCard::confirmDeleteAccount() {
    if (!mayTake(appStore_, GuardedAction::DeleteAccount)) return tell(this, BackupFileActions::notAllowedText());
    const QString email = appStore_.syncService().currentEmail();
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("deleteAccountDialog"));
    ask.setWindowTitle(QStringLiteral("Permanently Delete Account?"));
    auto* column = new QVBoxLayout(&ask);
    auto* heading = new QLabel(QStringLiteral("Permanently Delete Account?"), &ask);
    heading->setFont(AppTheme::font(16, 800));
    column->addWidget(heading);
    auto* text = new QLabel(QStringLiteral("This permanently deletes your login (") + email +
                                QStringLiteral(") and ALL synced cloud data (firms, items, parties, invoices, payments, online "
                                               "store & orders). This action cannot be undone.\n\nThe books on this device are "
                                               "cleared too; a copy of them is kept as a backup file first."),
                            &ask);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addWidget(new QLabel(QStringLiteral("Type DELETE to confirm"), &ask));
    auto* field = new QLineEdit(&ask);
    field->setObjectName(QStringLiteral("deleteConfirmField"));
    field->setPlaceholderText(QStringLiteral("DELETE"));
    column->addWidget(field);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = button(QStringLiteral("Cancel"), "cancelButton", "text", &ask);
    auto* confirm = button(QStringLiteral("Delete Account"), "confirmDeleteButton", "danger", &ask);
    confirm->setEnabled(false);
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    column->addLayout(actions);
    // Spaces at the ends and letter case are forgiven: " delete " trims and uppercases to "DELETE"
    // and enables the button, while "DELETE ALL" does not. Each edit is tested, so changing the
    // word afterwards disables the button again.
    connect(field, &QLineEdit::textChanged, &ask,
            [confirm](const QString& t) { confirm->setEnabled(t.trimmed().toUpper() == QLatin1String("DELETE")); });
    connect(cancel, &QPushButton::clicked, &ask, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, &ask, &QDialog::accept);
    if (ask.exec() != QDialog::Accepted) return;
    QPointer<QWidget> self(this);
    // exec() runs its own event loop, so the store may have changed while the dialog was open and
    // the first check may no longer hold.
    if (!mayTake(appStore_, GuardedAction::DeleteAccount)) return tell(self, BackupFileActions::notAllowedText());
    // The callback captures only self and no member of the card, so it can run after the card is
    // gone.
    appStore_.deleteSupabaseAccount([self](std::optional<SyncError> error) {
        tell(self, error ? QStringLiteral("Account deletion failed: ") + error->printed()
                         : QStringLiteral("Account and all cloud data permanently deleted."));
    });
}

SyncBackupTab::SyncBackupTab(AppStore& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("syncBackupTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes from field to field
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the view, which the wrapping labels and flowing button
    // rows need in order to wrap.
    scroll->setWidgetResizable(true);
    // Made without a parent because setWidget hands the body over to the scroll area, which then
    // owns it.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    scroll->setWidget(body);
    outer->addWidget(scroll);

    column->addWidget(new PremiumCard(new SupabaseSyncCard(store, body)));

    auto* files = new QWidget(body);
    auto* filesColumn = new QVBoxLayout(files);
    filesColumn->setContentsMargins(0, 0, 0, 0);
    filesColumn->setSpacing(12);
    filesColumn->addWidget(new SectionHeader(QStringLiteral("Download, Share & Restore Backup File"),
                                             QStringLiteral("Save a .json backup copy to your phone/PC or share via WhatsApp, "
                                                            "Email, Telegram, or any app"),
                                             nullptr, files));
    auto* buttons = new FlowLayout(8, 8);
    download_ = button(QStringLiteral("Download Backup (.json)"), "downloadBackupButton", "filled", files);
    share_ = button(QStringLiteral("Share (WhatsApp / Any)"), "shareBackupButton", "outlined", files);
    restore_ = button(QStringLiteral("Restore Backup File"), "restoreFileButton", "outlined", files);
    copy_ = button(QStringLiteral("Copy JSON"), "copyJsonButton", "outlined", files);
    paste_ = button(QStringLiteral("Paste JSON"), "pasteJsonButton", "outlined", files);
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut in the
    // button text.
    clear_ = button(QStringLiteral("Clear All Data && Start Fresh"), "clearAllButton", "outlined", files);
    clear_->setProperty("tone", "error");
    for (auto* b : {download_, share_, restore_, copy_, paste_, clear_}) buttons->addWidget(b);
    filesColumn->addLayout(buttons);
    column->addWidget(new PremiumCard(files));
    // Takes up the spare height, so the cards stay at the top at their own size.
    column->addStretch(1);

    // Each action checks the member's right again when it is taken: the buttons only follow it.
    connect(download_, &QPushButton::clicked, this, [this] { BackupFileActions::downloadBackup(this, store_); });
    connect(share_, &QPushButton::clicked, this,
            [this] { BackupFileActions::shareBackup(this, store_, EntryPoints::hostServices()); });
    connect(restore_, &QPushButton::clicked, this, [this] {
        if (!mayTake(store_, GuardedAction::RestoreData)) return tell(this, BackupFileActions::notAllowedText());
        EntryPoints::restoreBackupFromFile(this, store_, false);
    });
    connect(copy_, &QPushButton::clicked, this, [this] {
        if (!mayTake(store_, GuardedAction::ExportData)) return;
        // Writes the store's whole data as it is at the moment of the click, stamped with the
        // local time.
        const std::string text = Snapshot::writeIndentedText(store_.data(), AppClock::now().toLocal());
        // The length is passed along, so the conversion from UTF-8 takes the whole string and need
        // not look for a terminating zero.
        QApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
        MessageBar::showTransient(this, QStringLiteral("Complete JSON backup copied to clipboard!"));
    });
    connect(paste_, &QPushButton::clicked, this, &SyncBackupTab::openImportBackupDialog);
    connect(clear_, &QPushButton::clicked, this, &SyncBackupTab::confirmClearAll);
    connect(&store_, &AppStore::changed, this, &SyncBackupTab::refresh);
    refresh();
}

// Three rights govern six buttons: exporting covers download, share and copy, restoring covers the
// file and paste buttons, and clearing stands alone. A missing right hides a button instead of
// greying it out.
void SyncBackupTab::refresh() {
    const bool exporting = mayTake(store_, GuardedAction::ExportData);
    for (auto* b : {download_, share_, copy_}) b->setVisible(exporting);
    for (auto* b : {restore_, paste_}) b->setVisible(mayTake(store_, GuardedAction::RestoreData));
    clear_->setVisible(mayTake(store_, GuardedAction::ClearData));
}

PasteBox::PasteBox(QWidget* parent) : QPlainTextEdit(parent) {
    // Even a typed or short pasted text never lays out as one endless line.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// A non-empty kept_ means the box shows only a preview, and kept_ is the real text. When it is
// empty, the box's own content is the text. Callers must use this and not toPlainText, or they
// would get the cut-off preview with its note.
QString PasteBox::wholeText() const { return kept_.isEmpty() ? toPlainText() : kept_; }

// Splits on length: a shorter text goes in at the cursor as usual, while one of exactly
// keptAsideFrom characters or more is kept aside and replaces whatever the box showed.
void PasteBox::takePaste(const QString& text) {
    if (text.size() < keptAsideFrom) {
        kept_.clear();
        insertPlainText(text);
        return;
    }
    kept_ = text;
    // Only the first 2000 characters and a note with the full length are laid out, which spares
    // the editor the cost of a huge document. setPlainText does not pass through
    // insertFromMimeData, so the preview is not mistaken for a new paste.
    setPlainText(text.left(2000) + QStringLiteral("\n…\n\n") +
                 QStringLiteral("(%1 characters pasted; the whole text is kept for the restore)")
                     .arg(QLocale(QLocale::English, QLocale::India).toString(text.size())));
}

// Qt calls this for dropped text as well as for pasted text, so both follow the same rules.
// Content without text is left to the base class.
void PasteBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
    const QString text = source->text();
    // What is already there and a new large paste do not mix: the large one stands alone.
    if (text.size() >= keptAsideFrom) return takePaste(text);
    // A short paste after a large one first removes the preview; otherwise the new text would land
    // in the middle of it and the note would become part of the backup.
    if (!kept_.isEmpty()) {
        kept_.clear();
        clear();
    }
    insertPlainText(text);
}

// Keeps kept_ and the shown text in step when the user types. With a large paste held, typing "a"
// drops it, empties the box and then enters just "a". Arrow keys carry no text, so moving through
// the preview keeps the paste.
void PasteBox::keyPressEvent(QKeyEvent* event) {
    // Paste and copy are told apart from typing because their key events can carry a control
    // character as text. A paste is settled in insertFromMimeData, and a copy must not throw the
    // held text away.
    const bool pasting = event->matches(QKeySequence::Paste);
    const bool editing = !event->text().isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (!kept_.isEmpty() && editing && !pasting && !event->matches(QKeySequence::Copy)) {
        // The shown beginning is not the text: editing it starts afresh.
        kept_.clear();
        clear();
        // The box has just been emptied, so there is nothing left for the key to delete.
        if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Opens the paste dialog without blocking. Its Restore button reads the text in the background,
// closes the dialog and then hands the result to the confirmation step.
void SyncBackupTab::openImportBackupDialog() {
    if (!mayTake(store_, GuardedAction::RestoreData)) return tell(this, BackupFileActions::notAllowedText());
    auto* dialog = new QDialog(this);
    // The dialog outlives this method, as open() returns at once, so it has to delete itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("pasteJsonDialog"));
    dialog->setWindowTitle(QStringLiteral("Restore JSON Backup"));
    auto* column = new QVBoxLayout(dialog);
    auto* heading = new QLabel(QStringLiteral("Restore JSON Backup"), dialog);
    heading->setFont(AppTheme::font(16, 800));
    column->addWidget(heading);
    auto* field = new PasteBox(dialog);
    field->setObjectName(QStringLiteral("pasteField"));
    field->setPlaceholderText(QStringLiteral("Paste exported Tamberlo JSON backup here..."));
    // Room for eight lines plus 12 pixels: with a line spacing of 17 that is 17 * 8 + 12 = 148
    // pixels.
    field->setMinimumHeight(field->fontMetrics().lineSpacing() * 8 + 12);
    column->addWidget(field);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = button(QStringLiteral("Cancel"), "cancelButton", "text", dialog);
    auto* ok = button(QStringLiteral("Restore"), "restoreButton", "filled", dialog);
    actions->addWidget(cancel);
    actions->addWidget(ok);
    column->addLayout(actions);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, [this, dialog, field, ok] {
        // Stops a second click from starting another read. The button is not enabled again, since
        // the dialog closes when the result arrives, whatever the result is.
        ok->setEnabled(false);
        // The text is taken out before the background work starts, so that work holds its own
        // string and never touches the widget.
        const QString text = field->wholeText();
        // Shared ownership lets the busy notice live on in the callback after this handler has
        // returned; it lasts until the callback lets go of it.
        auto busy = std::make_shared<BackupFileActions::Busy>(dialog, QStringLiteral("Reading the pasted backup…"));
        BackupFileActions::inBackground(
            dialog, [text] { return BackupRestoreFlow::preparePaste(text); },
            [this, dialog, busy](const BackupRestoreFlow::Prepared& prepared) mutable {
                // The notice was created on the dialog, so it is released before the dialog closes
                // and before the next question appears.
                busy.reset();
                dialog->accept();
                // The same preview and question as a file restore, before anything is replaced.
                BackupFileActions::confirmAndRestore(this, store_, BackupRestoreFlow::pastedName(), prepared, false, true);
            });
    });
    dialog->open();
}

// Asks first, then clears all business data through the restore flow, with the same double check
// of the right as for deleting the account.
void SyncBackupTab::confirmClearAll() {
    if (!mayTake(store_, GuardedAction::ClearData)) return tell(this, BackupFileActions::notAllowedText());
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("Clear All Business Data?"),
                    QStringLiteral("This erases all items, parties, invoices, payments & bank accounts so you can start "
                                   "completely fresh."),
                    QMessageBox::NoButton, this);
    ask.setObjectName(QStringLiteral("clearAllConfirmation"));
    ask.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    QPushButton* yes = ask.addButton(QStringLiteral("Clear Everything"), QMessageBox::AcceptRole);
    yes->setObjectName(QStringLiteral("clearEverythingButton"));
    ask.exec();
    // Compares with the one agreeing button, so Cancel, Escape and closing the window all leave
    // the data alone.
    if (ask.clickedButton() != yes) return;
    QPointer<QWidget> self(this);
    if (!mayTake(store_, GuardedAction::ClearData)) return tell(self, BackupFileActions::notAllowedText());
    // An empty string means that clearing worked; only a problem is reported here.
    const QString problem = BackupRestoreFlow::clearAll(store_);
    if (!problem.isEmpty()) tell(self, problem);
}
