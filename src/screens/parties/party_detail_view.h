#pragma once
#include <QScrollArea>
#include <functional>
#include <memory>

#include "screens/parties/parties_backend.h"
#include "widgets/app_icon.h"

class AppStore;
class ColouredText;
class CreditBar;
class PartyLedgerTable;
class PartyListView;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class FlowLayout;

// One party of the active firm: who it is, what it owes or is owed, its credit use, the actions
// for it and its ledger newest first. It keeps no figures of its own: every refresh reads the
// balance and the ledger afresh for the party it was given.
class PartyDetailView : public QScrollArea {
    Q_OBJECT
public:
    PartyDetailView(AppStore& store, PartiesBackend& backend, std::function<void(const Party&)> onEdit,
                    std::function<void(const Party&, double)> onReminder, QWidget* parent = nullptr);
    ~PartyDetailView() override;

    void setParty(const Party& party);
    const Party& party() const { return party_; }
    // Reads the balance and the ledger again.
    void refresh();

    double balance() const { return balance_; }
    const PartyLedgerTable& ledger() const { return *ledger_; }
    // Builds the statement of the rows and balance on show and hands it to the printer.
    void printStatement();
    // Opens the invoice preview for a ledger row that names a document.
    void openLedgerRow(int row);

private:
    void buildSummary(QWidget* body);
    void buildLedger(QWidget* body);
    void placeActions();
    QPushButton* actionButton(const QString& name, AppIcon icon, const QColor& iconColor);

    AppStore& store_;
    PartiesBackend& backend_;
    std::function<void(const Party&)> onEdit_;
    std::function<void(const Party&, double)> onReminder_;
    Party party_;
    double balance_ = 0;

    QLabel* name_ = nullptr;
    QWidget* pills_ = nullptr;
    QLabel* contact_ = nullptr;
    QLabel* gstin_ = nullptr;
    QLabel* sideCaption_ = nullptr;
    ColouredText* amount_ = nullptr;
    QWidget* creditBox_ = nullptr;
    QLabel* creditLine_ = nullptr;
    QLabel* creditUsed_ = nullptr;
    CreditBar* creditBar_ = nullptr;
    FlowLayout* actions_ = nullptr;
    QPushButton* newDoc_ = nullptr;
    QPushButton* payment_ = nullptr;
    QPushButton* reminder_ = nullptr;
    QPushButton* statement_ = nullptr;
    QPushButton* edit_ = nullptr;
    QWidget* ledgerHeaderBox_ = nullptr;
    QWidget* ledgerHeader_ = nullptr;
    std::size_t ledgerRows_ = std::size_t(-1);
    QStackedWidget* ledgerStack_ = nullptr;
    PartyListView* ledgerView_ = nullptr;
    std::unique_ptr<PartyLedgerTable> ledger_;
};
