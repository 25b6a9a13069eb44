#pragma once
#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/one_shot_timer.h"
#include "platform/preferences_store.h"
#include "state/backup_file_service.h"
#include "state/books_database.h"
#include "state/sync_service.h"
#include "state/cash_and_bank.h"
#include "state/data_set.h"
#include "state/opening_progress.h"
#include "state/party_ledger.h"
#include "state/snapshot.h"
#include "state/stock_effect.h"
#include "state/store_change.h"
#include "utils/date_time.h"
#include "utils/json_io.h"

// What the store is built on; tests hand in doubles.
struct AppStoreServices {
    // Where the books were kept before they moved into the database: read once, then renamed.
    std::unique_ptr<PreferencesStore> preferences;
    // The books; none keeps them in memory.
    std::unique_ptr<BooksDatabase> books;
    std::unique_ptr<SyncService> sync;
    std::unique_ptr<TimerFactory> timers;
};

// What the onboarding screen collects. Empty texts are allowed.
struct OnboardingDetails {
    QString address;
    QString businessName;
    QString businessType;
    QString email;
    QString gstin;
    double openingCash = 0;
    QString ownerName;
    QString phone;
    QString state;
    QString tagline;
    QString upiId;
};

// The one store of the process: it owns the whole data set of all firms, writes what each change
// changed to the books in one transaction and emits `changed` after every operation. Getters return the active firm's
// records as unchanging views; screens never change what they read.
class AppStore : public QObject {
    Q_OBJECT

public:
    static inline const QString snapshotKey = QStringLiteral("tamberlo_public_db_v2");
    static constexpr int cloudStartLimitMs = 5000;

    explicit AppStore(AppStoreServices services, QObject* parent = nullptr);
    ~AppStore() override;

    // ---- Start-up (app_store.cpp)
    // Starts the cloud client and, at the same time, opens the books on a worker thread; once the
    // client started or `cloudStartLimitMs` passed (a start that fails or takes longer is ignored
    // and may still finish later) and the books are read, the store is loaded and notifies, then
    // `done`. When the books cannot be opened the store stays unloaded with `openError` set.
    void bootstrapWithCloud(std::function<void()> done = {});
    // Opens the books again on a worker thread after a failed opening; then as above.
    void retryOpening(std::function<void()> done = {});

    // ---- Loading and the snapshot (app_store_snapshot.cpp)
    // Opens the books on this thread, as the bootstrap does: the books as saved; on the first
    // start, the stored snapshot moved in (then kept renamed under `movedInKey`); else the clean
    // state (an unreadable snapshot is first kept aside under `keptAsideKey`). Then loaded, and
    // notifies. A database that cannot be opened leaves the store unloaded with `openError`.
    void init();
    bool isLoaded() const { return loaded_; }
    bool isOpening() const { return opening_; }
    // How far the current (or last) opening has gone.
    OpeningProgress::Seen openingProgress() const { return progress_.seen(); }
    // Why the books could not be opened; none once they are.
    const std::optional<QString>& openError() const { return openError_; }
    // Where a damaged database was kept aside, when that happened in this run.
    const std::optional<QString>& booksKeptAside() const { return booksKeptAside_; }
    // Where the books are, when they could be read but cannot be saved (a file this user may not
    // write): nothing is saved in this run, and each save says so.
    const std::optional<QString>& booksReadOnly() const { return booksReadOnly_; }
    // The key the moved-in snapshot was kept under, when it moved in during this run.
    const std::optional<QString>& movedInKey() const { return movedInKey_; }
    Json toBackupJson() const;
    // The snapshot as compact text, as backup files hold it.
    std::string snapshotText() const;
    // Loads a whole snapshot text in place of the data set, written in one transaction; false (and
    // nothing changed or notified) when the text is not a JSON object, holds a record that cannot
    // be read, or the books did not take it (`saveError` says why).
    bool importBackupJson(const QString& text);
    // Replaces the whole data set with one already read and checked (a restored backup): a copy
    // of the current books is kept in the safety folder first (when they hold any records), then
    // the new books are written in one transaction, both on a worker thread so that the window
    // keeps painting. `done` runs on this thread: none on success (the store has notified), else
    // why nothing was replaced. Meanwhile `isReplacing` holds and other saves wait for it.
    void replaceDataSet(DataSet data, std::function<void(std::optional<QString>)> done);
    bool isReplacing() const { return replacing_; }
    void clearAllToCleanSlate();
    // Where an unreadable stored snapshot was kept, when that happened in this run.
    const std::optional<QString>& keptAsideKey() const { return keptAsideKey_; }
    // Why the last save failed; none after a save that succeeded. The change stays in memory.
    const std::optional<QString>& saveError() const { return saveError_; }

    // ---- Onboarding (app_store_onboarding.cpp)
    bool needsOnboarding() const { return data_.needsOnboarding; }
    void completeOnboarding(const OnboardingDetails& details);
    void skipOnboarding();

    // ---- Firms, staff, settings and navigation (app_store_firms.cpp)
    const AppSettings& settings() const { return data_.settings; }
    // Never null: the firm named by the settings, else the first firm, else the built-in one.
    RecordPtr<FirmProfile> activeFirm() const;
    QString firmId() const;
    RecordView<FirmProfile> firms() const { return data_.firms.view(); }
    // Never null: the member named by the settings, else the first member, else the built-in owner.
    RecordPtr<StaffMember> activeStaff() const;
    RecordView<StaffMember> staffMembers() const { return data_.staff.view(); }
    void switchFirm(const QString& id);
    void saveFirm(const FirmProfile& firm);
    // The caller has checked the member's PIN.
    void switchStaff(const QString& id);
    void saveStaff(const StaffMember& member);
    void updateSettings(const AppSettings& settings);
    void toggleThemeMode();
    int navIndex() const { return navIndex_; }
    void setNavIndex(int index);  // notifies, saves nothing

    // ---- The active firm's records (app_store_views.cpp)
    RecordView<Party> parties() const;                     // stored order
    RecordView<InventoryItem> items() const;               // stored order
    RecordView<Godown> godowns() const;                    // stored order
    RecordView<StockAdjustment> stockAdjustments() const;  // newest first
    RecordView<BusinessDocument> documents() const;        // newest first
    RecordView<PaymentRecord> payments() const;            // newest first
    RecordView<BankAccount> bankAccounts() const;          // stored order
    RecordView<ChequeRecord> cheques() const;              // latest due date first
    RecordView<LoanAccount> loans() const;                 // stored order
    RecordView<CashAdjustment> cashAdjustments() const;    // newest first
    RecordView<BankTransfer> bankTransfers() const;        // newest first
    RecordView<OnlineOrder> onlineOrders() const;          // newest first

    // ---- Payments (app_store_payments.cpp)
    struct PaymentRequest {
        QString type;  // "payment_in" or "payment_out"; also the number series
        QString partyId;
        double amount = 0;
        QString paymentMode;    // "Cash", "UPI", "Bank Transfer", "Card" or "Cheque"
        QString bankAccountId;  // empty for none
        QString referenceNo;
        QString notes;
        OrderedMap<QString, double> linkedDocIds;  // the shares asked for, document id to amount
        std::optional<DateTime> date;              // none: now
    };
    // Numbers the payment, settles the ticked documents in order with no more than the payment
    // brought, opens a cheque for a cheque payment, saves and notifies. Returns it as stored.
    RecordPtr<PaymentRecord> recordPayment(const PaymentRequest& request);
    // An unknown id changes nothing.
    void togglePaymentReconciled(const QString& id);

    // ---- Cheques, bank accounts, loans, cash and transfers (app_store_banking.cpp)
    // Marks the cheque cleared; one entered without a payment records its payment then.
    void updateChequeStatus(const QString& id);
    void saveCheque(const ChequeRecord& cheque);  // by id; an empty firm id takes the active firm's
    void saveBankAccount(const BankAccount& account);
    void saveLoan(const LoanAccount& loan);
    void recordLoanPayment(const QString& loanId, const LoanPaymentRecord& instalment);
    void addCashAdjustment(const QString& type, double amount, const QString& description);
    void recordBankTransfer(const QString& fromAccountId, const QString& toAccountId, double amount,
                            const QString& referenceNo);

    // ---- Party ledger, cash and bank balances (app_store_ledger.cpp); recomputed on every call
    std::vector<LedgerEntry> partyLedger(const QString& partyId) const;  // oldest first
    double partyBalance(const QString& partyId) const;
    double totalReceivable() const;
    double totalPayable() const;
    double bankBalance(const QString& accountId) const;
    double totalBankBalance() const;
    double cashInHand() const;
    // What payments allocated to each of the active firm's documents, kept up to date with the
    // payments' edits; figures that need every party's balance at once start from it.
    const AllocationIndex& allocations() const;
    // How many times the allocations were summed over all payments rather than followed.
    int allocationRebuilds() const { return allocationRebuilds_; }

    // ---- Business figures (app_store_figures.cpp); cancelled documents never count
    double salesTotal(const std::optional<DateTime>& from = std::nullopt) const;
    double purchaseTotal(const std::optional<DateTime>& from = std::nullopt) const;
    double expenseTotal(const std::optional<DateTime>& from = std::nullopt) const;
    double netProfit(const std::optional<DateTime>& from = std::nullopt) const;
    std::vector<RecordPtr<BusinessDocument>> overdueInvoices() const;  // newest first
    std::vector<RecordPtr<InventoryItem>> lowStockItems() const;       // stored order
    double totalStockValue() const;

    // ---- Documents and their stock (app_store_documents.cpp)
    // The number of a new document of this kind; moves the active firm's counter in memory only,
    // so the next save carries it.
    QString allocateDocNumber(DocType type);
    // Stores a new or edited document recalculated: an edit first takes back the stock effect of
    // the stored version; a new sale earns its party loyalty points. Returns it as stored.
    BusinessDocument saveDocument(const BusinessDocument& document);
    // Takes back the document's stock effect and removes it; an unknown id changes nothing.
    void deleteDocument(const QString& id);

    // ---- Conversions, recurring copies and stamps (app_store_conversion.cpp)
    // The new document made from the source, as saved; none when the source was already converted.
    std::optional<BusinessDocument> convertDocument(const BusinessDocument& source, DocType target);
    // One copy of every recurring document of the active firm that is due; the number made.
    int generateDueRecurringInvoices();
    // The stamped document; none when no document has the id.
    std::optional<BusinessDocument> generateEWayBill(const QString& id);
    std::optional<BusinessDocument> generateEInvoice(const QString& id);

    // ---- Online orders, parties and inventory (app_store_inventory.cpp)
    void placeOnlineOrder(const OnlineOrder& order);
    // The sale invoice made from the order, as saved; none when the order was already converted.
    std::optional<BusinessDocument> convertOnlineOrderToInvoice(const OnlineOrder& order);
    void saveParty(const Party& party);
    void saveItem(const InventoryItem& item);
    void deleteItem(const QString& id);
    // Nothing happens for an unknown item, a quantity that is not above 0, or a movement that
    // cannot happen (more than the godown holds, a transfer to the same godown).
    void adjustStock(const StockAdjustmentRequest& request);
    // The first record of any firm with the id, or null.
    RecordPtr<Party> partyById(const QString& id) const;
    RecordPtr<InventoryItem> itemById(const QString& id) const;

    // The raw data set of all firms, as the snapshot holds it.
    const DataSet& data() const { return data_; }

    // ---- Cloud session state
    SyncService& syncService() const { return *sync_; }
    bool isSyncing() const { return isSyncing_; }
    const std::optional<QString>& syncError() const { return syncError_; }
    const std::optional<DateTime>& lastCloudSync() const { return lastCloudSync_; }
    // Set by the shell while it is shown; receives notices such as a new online order, with the
    // order's id (empty for a notice about no order).
    using NoticeHandler = std::function<void(const QString& text, const QString& orderId)>;
    void setOnNotice(NoticeHandler onNotice) { onNotice_ = std::move(onNotice); }

    // ---- Cloud session (app_store_cloud.cpp)
    bool isSupabaseSignedIn() const;
    QString supabaseEmail() const;
    // Silent runs keep failures in `syncError`; reporting runs show progress and hand failures back.
    void pushAllToSupabase(bool silent, SyncDone done = {});
    // Yields whether a cloud copy was loaded.
    void pullAllFromSupabase(bool silent, std::function<void(SyncResult<bool>)> done = {});
    void signInSupabase(const QString& email, const QString& password, SyncDone done = {});
    // Yields true when the account can be used at once, false while its e-mail awaits confirmation.
    void signUpSupabase(const QString& businessName, const QString& email, const QString& password,
                        std::function<void(SyncResult<bool>)> done = {});
    void signOutSupabase(SyncDone done = {});
    void deleteSupabaseAccount(SyncDone done = {});
    void syncSupabaseNow(SyncDone done = {});
    void triggerCloudSync();
    void onAppResumed(std::function<void()> done = {});
    // Where a sign-in keeps the local data set as a backup file before loading the cloud's.
    void setSafetyBackupFolder(QString folder) { safetyBackupFolder_ = std::move(folder); }
    static QString defaultSafetyBackupFolder();
    // Keeps the whole data set as a new backup file in the safety folder, which holds the last
    // few; done before any action the user asked for replaces or erases the data set.
    BackupWrite keepLocalBackup();
    const std::optional<QString>& lastSafetyBackup() const { return lastSafetyBackup_; }

signals:
    // Emitted after every operation, after `recordsChanged`.
    void changed();
    // The same moment, naming what the operation added, changed or removed in each list, so
    // that a listener can follow only that; emitted first.
    void recordsChanged(const StoreChange& change);

public:
    // How many notices the store has given; `StoreChange::serial` of the latest.
    std::uint64_t noticeSerial() const { return noticeSerial_; }

private:
    // Saves and notifies: the end of every data operation. A failed save keeps the change in
    // memory, is kept in `saveError` and still notifies, so the screens can show it; the next save
    // writes it with whatever came after.
    void commit(bool triggerPush = true);
    // Writes what changed since the last save in one transaction; false when it could not be
    // written (the reason is in `saveError_`; the books are then as they were).
    bool persist(bool triggerPush);
    // Tells listeners what changed since the last notice (recordsChanged, then changed).
    void notify();
    StoreChange changeSinceNotice();

    // The next number of a series of the active firm; moves its counter in memory only.
    QString takeSeriesNumber(const QString& seriesKey);
    MoneyRecords moneyRecords() const;

    // Everything saveDocument does but saving and notifying, for operations that store several
    // records and commit once.
    BusinessDocument storeDocument(const BusinessDocument& document);
    // Moves the items' stock for the document; saves and notifies nothing.
    void applyStockEffect(const BusinessDocument& document, bool reversing);
    // Where stock of a line without a godown goes: the active firm's first godown.
    QString fallbackGodownId() const;

    DataSet cleanDataSet() const;
    // What opening found, made on a worker thread and taken in on the store's.
    struct Opening;
    std::shared_ptr<Opening> openBooks();
    void moveIn(Opening& opening);
    void startOpening();
    void takeOpening(Opening& opening);
    void finishBootstrap();
    void retryKeepingAside();

    // ---- Cloud session (app_store_cloud.cpp)
    void schedulePush();
    void schedulePull();
    bool hasNoLocalRecords() const;
    void markInSyncWithCloud();
    void keepSafetyBackup();
    void giveSharedSlugsTheirOwn();
    void activateSupabaseSession(bool pullAlways, std::function<void()> done);
    void onRealtimeChange(const QString& table, RealtimeChange change, const Json& row);
    void fillEmptyFirmEmail(const QString& email);

    DataSet data_;
    // Where each list stood at the last notice, and what else was noticed then.
    std::array<RecordMark, storeListCount> noticedMarks_{};
    std::array<std::uint64_t, storeListCount> noticedRevisions_{};
    QString noticedFirm_;
    std::string noticedSettings_;
    bool noticedOnboarding_ = false;
    std::uint64_t noticeSerial_ = 0;
    int navIndex_ = 0;
    bool loaded_ = false;
    std::optional<QString> saveError_;
    std::optional<QString> keptAsideKey_;
    std::optional<QString> movedInKey_;
    std::optional<QString> openError_;
    std::optional<QString> booksKeptAside_;
    std::optional<QString> booksReadOnly_;
    // An unreadable snapshot that could not be renamed aside yet; tried again at each save.
    bool pendingAside_ = false;
    // Set when the stored snapshot exists but could not be read at all: the books are not
    // started, so that the next start moves it in once it can be read.
    std::optional<QString> saveBlockedBy_;

    std::unique_ptr<PreferencesStore> preferences_;
    std::unique_ptr<BooksDatabase> books_;
    // What the books hold; each save writes the difference.
    SavedBooks saved_;
    // The opening on a worker thread: only it touches the books and preferences until it is done.
    std::thread opener_;
    // A restore writing the books on a worker thread; saves asked for meanwhile wait in
    // `deferredSave_` (with their push flag).
    std::thread restorer_;
    bool replacing_ = false;
    std::optional<bool> deferredSave_;
    std::atomic<bool> cancelOpening_{false};
    OpeningProgress progress_;
    bool opening_ = false;
    std::shared_ptr<Opening> opened_;
    bool cloudStarted_ = false;
    std::function<void()> bootstrapDone_;
    std::unique_ptr<SyncService> sync_;
    std::unique_ptr<TimerFactory> timers_;

    bool isSyncing_ = false;
    std::optional<QString> syncError_;
    std::optional<DateTime> lastCloudSync_;
    NoticeHandler onNotice_;
    std::unique_ptr<OneShotTimer> pushTimer_;
    std::unique_ptr<OneShotTimer> pullTimer_;
    std::unique_ptr<OneShotTimer> startLimitTimer_;
    bool bootstrapStarted_ = false;
    // The data set as it last matched the cloud copy: what differs from it is not pushed yet.
    DataSet cloudBase_;
    bool signInReplacing_ = false;
    QString safetyBackupFolder_;
    std::optional<QString> lastSafetyBackup_;

    // Each party's documents and payments of the active firm, in the views' order.
    struct PartyIndex {
        bool valid = false;
        RecordView<BusinessDocument> documentsOf;
        RecordView<PaymentRecord> paymentsOf;
        std::unordered_map<QString, PartyBooks::Documents> documents;
        std::unordered_map<QString, PartyBooks::Payments> payments;
    };
    const PartyIndex& partyIndex() const;
    mutable PartyIndex partyIndex_;

    mutable AllocationIndex allocations_;
    mutable std::uint64_t allocationsRevision_ = 0;
    mutable QString allocationsFirm_;
    mutable RecordMark allocationsMark_;
    mutable int allocationRebuilds_ = 0;
    mutable bool allocationsValid_ = false;
    // Cash in hand and every bank balance, kept while the firm and the revisions of the lists
    // they are summed from stay the same.
    struct MoneyFigures {
        bool valid = false;
        QString firm;
        std::array<std::uint64_t, 7> revisions{};
        double cash = 0;
        QHash<QString, double> banks;
    };
    const MoneyFigures& moneyFigures() const;
    mutable MoneyFigures moneyFigures_;
    FirmViewCache<Party> partiesView_;
    FirmViewCache<InventoryItem> itemsView_;
    FirmViewCache<Godown> godownsView_;
    FirmViewCache<StockAdjustment> stockAdjustmentsView_;
    FirmViewCache<BusinessDocument> documentsView_;
    FirmViewCache<PaymentRecord> paymentsView_;
    FirmViewCache<BankAccount> bankAccountsView_;
    FirmViewCache<ChequeRecord> chequesView_;
    FirmViewCache<LoanAccount> loansView_;
    FirmViewCache<CashAdjustment> cashAdjustmentsView_;
    FirmViewCache<BankTransfer> bankTransfersView_;
    FirmViewCache<OnlineOrder> onlineOrdersView_;
};
