#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "screens/parties/app_store_parties_backend.h"
#include "screens/parties/parties_model.h"

class EmptyStateView;
class PartyDetailView;
class PartyListTable;
class PartyListView;
class PartyRowDelegate;
class PaneDivider;
class QBoxLayout;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The parties of the active firm: a list filtered by role and balance and searched, and one
// party's detail beside it from 900 wide, or on a page of its own on a narrower module.
class PartiesScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int twoPaneWidth = 900;
    static constexpr int listColumnWidth = 390;

    explicit PartiesScreen(AppStore& store, QWidget* parent = nullptr);
    ~PartiesScreen() override;

    // Reads the store again.
    void refresh();
    bool twoPanes() const { return twoPanes_; }
    // The parties listed, in the store's order.
    std::vector<RecordPtr<Party>> listed() const;
    // The party the two-pane detail shows, or none.
    RecordPtr<Party> shownParty() const;
    const QString& selectedPartyId() const { return selectedId_; }
    void setSegment(PartySegment segment);

    // Opens the editor for a new party (none) or for the one given.
    void openPartyEditor(const std::optional<Party>& party);
    void copyReminder(const Party& party, double balance);
    // Taps the row of the list at this place.
    void chooseRow(int row);
    // Whether the one-pane layout shows a party's page.
    bool showsPartyPage() const;
    void closePartyPage();
    PartyDetailView* detail() const { return detail_; }
    PartyDetailView* pageDetail() const { return pageDetail_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitSearchRow(int columnWidth);
    QWidget* buildListColumn();
    QWidget* buildPartyPage();
    void applyWidth(int width);
    void refreshDetail();
    void showPartyPage(const Party& party);

    AppStore& store_;
    AppStorePartiesBackend backend_;
    std::unique_ptr<PartyListTable> table_;
    QString selectedId_;
    QString shownId_;
    bool twoPanes_ = true;
    bool layoutKnown_ = false;

    QStackedWidget* pages_ = nullptr;
    QWidget* listColumn_ = nullptr;
    PaneDivider* divider_ = nullptr;
    QStackedWidget* detailStack_ = nullptr;
    EmptyStateView* noParty_ = nullptr;
    PartyDetailView* detail_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton* add_ = nullptr;
    QButtonGroup* chips_ = nullptr;
    QBoxLayout* topRow_ = nullptr;
    QStackedWidget* listStack_ = nullptr;
    PartyListView* list_ = nullptr;
    PartyRowDelegate* rowDelegate_ = nullptr;
    EmptyStateView* noMatches_ = nullptr;
    QLabel* pageTitle_ = nullptr;
    PartyDetailView* pageDetail_ = nullptr;
};
