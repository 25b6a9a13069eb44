/*
 * Runs a master and detail screen that changes its layout with its width. Search text and segment
 * go to the table, whose proxy feeds the list; choosing a row stores the party's id, and
 * refreshDetail turns that id and the listed parties into the detail beside the list. In one pane
 * the chosen party opens on a second page with a detail view of its own. A change in the store
 * leads to refresh, which reads rights, the row count and the figures again. The width must be
 * applied before the search row is fitted, since the pane count decides the column's width.
 */
#include "screens/parties/parties_screen.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "screens/parties/parties_parts.h"
#include "screens/parties/party_detail_view.h"
#include "screens/parties/party_editor_dialog.h"
#include "screens/parties/party_list_models.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/flow_layout.h"
#include "widgets/app_icon.h"
#include "widgets/empty_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/chip_row_keys.h"

PartiesScreen::PartiesScreen(AppStore& store, QWidget* parent) : QWidget(parent), store_(store), backend_(store) {
    setObjectName(QStringLiteral("partiesScreen"));
    // Needed before the columns are built, because the list takes its model from the table.
    table_ = std::make_unique<PartyListTable>(store_, backend_, this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    root->addWidget(pages_);

    auto* main = new QWidget(pages_);
    auto* panes = new QHBoxLayout(main);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    listColumn_ = buildListColumn();
    listColumn_->setParent(main);
    panes->addWidget(listColumn_);
    divider_ = new PaneDivider(main);
    panes->addWidget(divider_);
    detailStack_ = new QStackedWidget(main);
    noParty_ = new EmptyStateView(AppIcon::Person, QStringLiteral("Select a Party"),
                                  QStringLiteral("View full transaction ledger, credit limits & statements."),
                                  std::nullopt, {}, detailStack_);
    noParty_->setObjectName(QStringLiteral("partiesNoParty"));
    detail_ = new PartyDetailView(
        store_, backend_, [this](const Party& p) { openPartyEditor(p); },
        [this](const Party& p, double b) { copyReminder(p, b); }, detailStack_);
    // refreshDetail switches this stack by widget, whereas pages_ is switched by number: 0 is the
    // list with its detail, 1 the party page, so the order of those two addWidget calls matters.
    detailStack_->addWidget(noParty_);
    detailStack_->addWidget(detail_);
    panes->addWidget(detailStack_, 1);
    pages_->addWidget(main);
    pages_->addWidget(buildPartyPage());

    connect(&store_, &AppStore::changed, this, &PartiesScreen::refresh);
    // Runs only after both pages exist, as it touches widgets of each. twoPanes_ starts as true,
    // so this call also fills the detail; applyWidth then settles the real layout.
    refresh();
    applyWidth(width());
    fitSearchRow(twoPanes_ ? listColumnWidth : width());
}

// Defined here, where PartyListTable is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
PartiesScreen::~PartiesScreen() = default;

QWidget* PartiesScreen::buildListColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("partiesListColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);

    // Search and "Add Party" side by side while the search's whole hint fits beside the button,
    // else one above the other.
    auto* top = new QBoxLayout(QBoxLayout::LeftToRight);
    topRow_ = top;
    top->setSpacing(10);
    search_ = new QLineEdit(column);
    search_->setObjectName(QStringLiteral("partiesSearch"));
    search_->setPlaceholderText(QStringLiteral("Search parties by name, city, phone..."));
    search_->addAction(AppIcons::icon(AppIcon::Search, AppPalette::muted(this), 18), QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    search_->setMinimumHeight(40);
    // The filter is set first, since refresh counts the rows left to choose between the list and
    // the empty state.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        table_->setQuery(text);
        refresh();
    });
    top->addWidget(search_, 1);
    add_ = new QPushButton(QStringLiteral("Add Party"), column);
    add_->setObjectName(QStringLiteral("partiesAdd"));
    add_->setProperty("variant", "filled");
    add_->setIcon(AppIcons::icon(AppIcon::Person, Qt::white, 18));
    add_->setMinimumHeight(40);
    add_->setAutoDefault(true);
    // No party means a new one; the empty state's button below takes the same path.
    connect(add_, &QPushButton::clicked, this, [this] { openPartyEditor(std::nullopt); });
    top->addWidget(add_);
    layout->addLayout(top);

    // The segment chips wrap onto a second line rather than run off the column's edge.
    auto* chipRow = new QWidget(column);
    chipRow->setObjectName(QStringLiteral("partiesSegments"));
    auto* chipLine = new FlowLayout(chipRow, 8, 8);
    chipLine->setContentsMargins(0, 0, 0, 0);
    chips_ = new QButtonGroup(chipRow);
    chips_->setExclusive(true);
    for (PartySegment segment : allPartySegments) {
        auto* chip = new QPushButton(PartyRules::segmentLabel(segment), chipRow);
        chip->setObjectName(QStringLiteral("partiesSegment%1").arg(int(segment)));
        chip->setProperty("variant", "chip");
        chip->setCheckable(true);
        chip->setMinimumHeight(34);
        chip->setChecked(segment == PartySegment::All);
        // The button id is the segment's number, which the click handler casts back and setSegment
        // uses to find the chip.
        chips_->addButton(chip, int(segment));
        chipLine->addWidget(chip);
    }
    // idClicked comes from a click and not from setChecked, so setSegment can check a chip without
    // calling itself again.
    connect(chips_, &QButtonGroup::idClicked, this, [this](int id) { setSegment(PartySegment(id)); });
    ChipRowKeys::attach(chipRow);
    layout->addWidget(chipRow);

    listStack_ = new QStackedWidget(column);
    list_ = new PartyListView(listStack_);
    list_->setObjectName(QStringLiteral("partiesList"));
    // A view does not own its delegate, so the list is made its parent to have it deleted.
    rowDelegate_ = new PartyRowDelegate(list_);
    // Asked on each paint of a row, so it compares with the cached shownId_ instead of working out
    // the shown party again. In one pane nothing is marked, as no detail stands beside the list.
    rowDelegate_->isShown = [this](const QModelIndex& index) {
        if (!twoPanes_ || shownId_.isEmpty()) return false;
        const auto party = table_->partyAt(index.row());
        return party && party->id == shownId_;
    };
    list_->setItemDelegate(rowDelegate_);
    list_->setModel(table_->proxy());
    connect(list_, &PartyListView::chosen, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });
    noMatches_ = new EmptyStateView(AppIcon::People, QStringLiteral("No matching parties"),
                                    QStringLiteral("Add a customer, book depot, or supplier press."),
                                    QStringLiteral("Add Party"), [this] { openPartyEditor(std::nullopt); }, listStack_);
    noMatches_->setObjectName(QStringLiteral("partiesNoMatches"));
    // refresh relies on this order: 0 is the list, 1 the empty state.
    listStack_->addWidget(list_);
    listStack_->addWidget(noMatches_);
    layout->addWidget(listStack_, 1);

    setTabOrder(search_, add_);
    return column;
}

QWidget* PartiesScreen::buildPartyPage() {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("partiesPartyPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(page);
    bar->setProperty("themeRole", "appBar");
    auto* barLine = new QHBoxLayout(bar);
    barLine->setContentsMargins(8, 6, 16, 6);
    auto* back = new QPushButton(bar);
    back->setObjectName(QStringLiteral("partiesPageBack"));
    back->setProperty("variant", "text");
    back->setIcon(AppIcons::icon(AppIcon::ChevronLeft, AppPalette::text(this), 22));
    back->setToolTip(QStringLiteral("Back"));
    back->setAccessibleName(QStringLiteral("Back"));
    // Escape acts as a click on the button. The shortcut works only while the button is visible,
    // so it does nothing while the list page is up.
    back->setShortcut(Qt::Key_Escape);
    connect(back, &QPushButton::clicked, this, &PartiesScreen::closePartyPage);
    pageTitle_ = new QLabel(bar);
    pageTitle_->setObjectName(QStringLiteral("partiesPageTitle"));
    // A name is data, so characters that look like markup are shown as they are.
    pageTitle_->setTextFormat(Qt::PlainText);
    pageTitle_->setFont(AppTheme::font(17, 700));
    barLine->addWidget(back);
    barLine->addWidget(pageTitle_, 1);
    layout->addWidget(bar);
    pageDetail_ = new PartyDetailView(
        store_, backend_,
        [this](const Party& p) {
            closePartyPage();
            openPartyEditor(p);
        },
        [this](const Party& p, double) { copyReminder(p, backend_.partyBalance(p.id)); }, page);
    layout->addWidget(pageDetail_, 1);
    return page;
}

void PartiesScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
    // In two panes the column has its fixed width whatever the window's; in one pane it spans the
    // whole module.
    fitSearchRow(twoPanes_ ? listColumnWidth : event->size().width());
}

// Places the button beside the search or below it. At the 390 wide column the margins of 16 leave
// 358; less 94 for the field's extras and 10 of spacing, hint and button may take 254 together
// before the row turns vertical.
void PartiesScreen::fitSearchRow(int columnWidth) {
    // The hint, the field's padding and borders, and the search icon and clear button at its sides.
    const int searchNeeds = search_->fontMetrics().horizontalAdvance(search_->placeholderText()) + 2 * 14 + 2 + 2 * 32;
    const QMargins margins = listColumn_->layout()->contentsMargins();
    const int room = columnWidth - margins.left() - margins.right();
    const bool beside = room >= searchNeeds + topRow_->spacing() + add_->sizeHint().width();
    topRow_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// Switches layout only when the width crosses the limit: 899 gives one pane, 900 two. layoutKnown_
// lets the first call through even when the starting value of twoPanes_ already matches.
void PartiesScreen::applyWidth(int width) {
    const bool two = width >= twoPaneWidth;
    if (layoutKnown_ && two == twoPanes_) return;
    layoutKnown_ = true;
    twoPanes_ = two;
    if (two) {
        listColumn_->setFixedWidth(listColumnWidth);
        // A page opened on a narrow module becomes the detail beside the list.
        if (showsPartyPage()) {
            // Must precede refreshDetail below, which looks up the party by this id.
            selectedId_ = pageDetail_->party().id;
            pages_->setCurrentIndex(0);
        }
    } else {
        // setFixedWidth set both the minimum and the maximum, so both are released for the list to
        // fill the module.
        listColumn_->setMinimumWidth(0);
        listColumn_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    divider_->setVisible(two);
    detailStack_->setVisible(two);
    refreshDetail();
    // The mark on the shown row depends on twoPanes_, and refreshDetail repaints the list only
    // when the shown party changes, so a pure layout change needs its own repaint.
    list_->viewport()->update();
}

std::vector<RecordPtr<Party>> PartiesScreen::listed() const { return table_->listed(); }

// Chosen from the parties that pass the filter, so a search or segment can change what the detail
// shows while selectedId_ stays as it was.
RecordPtr<Party> PartiesScreen::shownParty() const { return PartyRules::shownParty(listed(), selectedId_); }

// Serves both a chip click and calls from code, so the chip is checked here too; for a click it
// already is.
void PartiesScreen::setSegment(PartySegment segment) {
    if (auto* chip = chips_->button(int(segment))) chip->setChecked(true);
    table_->setSegment(segment);
    refresh();
}

void PartiesScreen::refresh() {
    const bool mayAdd = offers(backend_, PartyAction::AddParty);
    add_->setVisible(mayAdd);
    // The empty state may have no action button, hence the test. Both ways to add a party follow
    // the same right.
    if (auto* action = noMatches_->actionButton()) action->setVisible(mayAdd);
    listStack_->setCurrentIndex(table_->proxy()->rowCount() == 0 ? 1 : 0);
    refreshDetail();
    if (showsPartyPage()) {
        // The page keeps the record it opened with; only the figures are read again.
        pageDetail_->refresh();
    }
}

// Brings shownId_, the row mark and the detail into line with the selection. The id is renewed in
// one pane as well, so the mark is right once the module widens; only the detail itself is left
// alone there.
void PartiesScreen::refreshDetail() {
    const auto shown = shownParty();
    const QString shownId = shown ? shown->id : QString();
    if (shownId != shownId_) {
        shownId_ = shownId;
        list_->viewport()->update();
    }
    if (!twoPanes_) return;
    if (!shown) {
        detailStack_->setCurrentWidget(noParty_);
        return;
    }
    // Filled before it is raised, so the previous party is not shown in between.
    detail_->setParty(*shown);
    detailStack_->setCurrentWidget(detail_);
}

// The id is remembered in both layouts, so a party chosen on a narrow module is still selected
// after widening. A row without a party changes nothing.
void PartiesScreen::chooseRow(int row) {
    const auto party = table_->partyAt(row);
    if (!party) return;
    selectedId_ = party->id;
    refreshDetail();
    if (!twoPanes_) showPartyPage(*party);
}

void PartiesScreen::showPartyPage(const Party& party) {
    pageTitle_->setText(party.name);
    pageDetail_->setParty(party);
    pages_->setCurrentIndex(1);
    // One view serves whichever party is opened, so the scroll position of the last one has to be
    // cleared.
    pageDetail_->verticalScrollBar()->setValue(0);
}

bool PartiesScreen::showsPartyPage() const { return pages_->currentIndex() == 1; }

void PartiesScreen::closePartyPage() {
    pages_->setCurrentIndex(0);
    // The focused widget has just been hidden with its page; giving focus to the list keeps the
    // arrow keys working there.
    list_->setFocus(Qt::OtherFocusReason);
}

// Checks the right for the action at hand, editing or adding, so a call that does not come from a
// visible button is held to it too.
void PartiesScreen::openPartyEditor(const std::optional<Party>& party) {
    if (!offers(backend_, party ? PartyAction::EditParty : PartyAction::AddParty)) return;
    // The callback may run after this screen is gone; the QPointer is then null and the callback
    // does nothing.
    QPointer<PartiesScreen> self(this);
    PartyEditorDialog::open(this, store_, party, [self](const QString& id) {
        if (!self) return;
        // The saved party becomes the selected one, so a new party shows in the detail if the
        // filter lists it.
        self->selectedId_ = id;
        self->refreshDetail();
    });
}

void PartiesScreen::copyReminder(const Party& party, double balance) {
    const QString text = PartyRules::reminderText(backend_.reminderTemplate(), party, balance, backend_.activeFirm());
    QGuiApplication::clipboard()->setText(text);
    MessageBar::showTransient(this, PartyRules::reminderCopied(party.name));
}
