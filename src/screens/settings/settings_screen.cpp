/*
 * Builds the settings screen, with four tabs behind a row of chips, and keeps it in step with the
 * store. The constructor creates the widgets, loads the profile fields, connects the store's
 * changed signal to refresh and then opens the first tab on offer. From then on data runs in a
 * circle: a control writes a changed firm or changed settings to the store, and refresh copies the
 * stored values back into the controls with their signals blocked. The profile fields are the
 * exception, since their typed text stays until it is saved or another firm becomes active.
 */
#include "screens/settings/settings_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QButtonGroup>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "screens/settings/sync_backup_tab.h"
#include "services/pdf/invoice_themes.h"
#include "state/access_rules.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "widgets/app_icon.h"
#include "widgets/app_switch.h"
#include "widgets/flow_layout.h"
#include "widgets/message_bar.h"
#include "widgets/premium_card.h"
#include "widgets/pro_badge.h"
#include "widgets/section_header.h"

namespace {

// The order must match SettingsTab, because the same number picks the name, the chip, the button
// id and the stack page.
const char* tabNames[] = {"Business & GST Profile", "Pro Features & Print", "Staff & Roles", "Sync, Backup & Data"};

// A tab body: a scrolling column of cards.
QScrollArea* scrollingColumn(QWidget* parent, QVBoxLayout*& column) {
    // The caller gets the scroll area as the result and the layout to fill through column. The
    // body is created without a parent because setWidget hands it to the scroll area.
    auto* scroll = new QScrollArea(parent);
    scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes from field to field
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the view, so word-wrapped labels and cards reflow instead
    // of keeping their first size.
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    scroll->setWidget(body);
    return scroll;
}

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setProperty("tone", "muted");
    l->setFont(AppTheme::font(12, 600));
    return l;
}

// One on/off row: the label as its title and the switch at the right.
AppSwitch* switchRow(const QString& label, const QString& name, QVBoxLayout* into, QWidget* parent) {
    // The row layout is created without a parent, and addLayout gives it one. The switch comes
    // back unconnected, so each caller decides what a toggle writes.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 4, 0, 4);
    auto* text = new QLabel(label, parent);
    text->setWordWrap(true);
    text->setFont(AppTheme::font(13.5, 600));
    auto* s = new AppSwitch(parent);
    s->setObjectName(name);
    // The visible text is a separate label, so the switch needs the name itself for screen
    // readers.
    s->setAccessibleName(label);
    row->addWidget(text, 1);
    row->addWidget(s, 0, Qt::AlignVCenter);
    into->addLayout(row);
    return s;
}

}  // namespace

// The order of the steps matters. All four pages must exist before refresh, which writes to
// widgets that the build methods create, and refresh must run before the search for the first tab,
// because it sets which chips are hidden.
SettingsScreen::SettingsScreen(AppStore& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("settingsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Header: title and badge, the last sync, the theme button.
    auto* header = new QWidget(this);
    auto* headerRow = new QBoxLayout(QBoxLayout::LeftToRight, header);
    // Kept because resizeEvent turns the direction of this row.
    headerRow_ = headerRow;
    headerRow->setContentsMargins(16, 14, 16, 6);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    // The badge stands beside the title, and under it when the width runs out.
    auto* titleBox = new QWidget(header);
    auto* titleRow = new FlowLayout(titleBox, 10, 6);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Settings, Pro Features & Sync"), header);
    title->setObjectName(QStringLiteral("settingsTitle"));
    title->setFont(AppTheme::font(20, 800));
    title->setWordWrap(true);
    auto* badge = new ProBadge(QStringLiteral("ALL PAID FEATURES ACTIVE"), header);
    badge->setObjectName(QStringLiteral("paidBadge"));
    titleRow->addWidget(title);
    titleRow->addWidget(badge);
    lastSynced_ = new QLabel(header);
    lastSynced_->setObjectName(QStringLiteral("lastSynced"));
    lastSynced_->setProperty("tone", "muted");
    titles->addWidget(titleBox);
    titles->addWidget(lastSynced_);
    themeButton_ = new QPushButton(header);
    themeButton_->setObjectName(QStringLiteral("themeButton"));
    themeButton_->setProperty("variant", "outlined");
    themeButton_->setCursor(Qt::PointingHandCursor);
    // The click changes only the store. The words and icon of the button are set in
    // applyThemeButton, which refresh calls.
    connect(themeButton_, &QPushButton::clicked, this, [this] { store_.toggleThemeMode(); });
    headerRow->addLayout(titles, 1);
    headerRow->addWidget(themeButton_, 0, Qt::AlignTop | Qt::AlignLeft);
    outer->addWidget(header);

    // The tab bar: one chip per tab, wrapping on a narrow screen.
    auto* tabBox = new QWidget(this);
    tabBox->setObjectName(QStringLiteral("settingsTabs"));
    auto* tabRow = new FlowLayout(tabBox, 8, 8);
    tabRow->setContentsMargins(16, 4, 16, 4);
    tabGroup_ = new QButtonGroup(this);
    tabGroup_->setExclusive(true);
    for (int t = 0; t < 4; ++t) {
        // A single ampersand in a button text marks a shortcut key and is not drawn. Doubling it
        // makes "Business && GST Profile" show as "Business & GST Profile".
        auto* tab = new QPushButton(QString::fromUtf8(tabNames[t]).replace(QLatin1Char('&'), QStringLiteral("&&")), tabBox);
        tab->setObjectName(QStringLiteral("settingsTab%1").arg(t));
        tab->setProperty("variant", "chip");
        tab->setCheckable(true);
        tab->setCursor(Qt::PointingHandCursor);
        // The id is the tab number, which idClicked later passes on as the stack index.
        tabGroup_->addButton(tab, t);
        tabRow->addWidget(tab);
        tabs_[std::size_t(t)] = tab;
    }
    outer->addWidget(tabBox);

    stack_ = new QStackedWidget(this);
    // Pages are added in SettingsTab order, so a page's index converts straight to its tab.
    // Another order would make the chips open the wrong pages.
    stack_->addWidget(buildProfileTab());
    stack_->addWidget(buildFeaturesTab());
    stack_->addWidget(buildStaffTab());
    stack_->addWidget(new SyncBackupTab(store_, this));
    outer->addWidget(stack_, 1);
    // A click needs no call to showTab: the exclusive group has already checked the chip, and a
    // hidden chip cannot be clicked.
    connect(tabGroup_, &QButtonGroup::idClicked, stack_, &QStackedWidget::setCurrentIndex);

    // Loading comes before refresh, so that refresh finds fieldsFirmId_ already set to the active
    // firm and leaves the fields alone.
    loadProfileFields(*store_.activeFirm());
    connect(&store_, &AppStore::changed, this, &SettingsScreen::refresh);
    refresh();
    // Opening the module starts on the first tab the member may see.
    for (int t = 0; t < 4; ++t)
        if (tabOffered(SettingsTab(t))) {
            // Also checks the chip. The stack starts on page 0 by itself, but without this call
            // the first chip would stay unchecked.
            showTab(SettingsTab(t));
            break;
        }
}

void SettingsScreen::showTab(SettingsTab tab) {
    // A tab that is not on offer is ignored and the present one stays.
    if (!tabOffered(tab)) return;
    // Checking a button in code does not emit idClicked, so the stack has to be moved separately
    // on the next line.
    tabs_[std::size_t(tab)]->setChecked(true);
    stack_->setCurrentIndex(int(tab));
}

SettingsTab SettingsScreen::currentTab() const { return SettingsTab(stack_->currentIndex()); }

// Asks isHidden and not isVisible: the answer then depends on what refresh set for the chip, and
// is right even while the window itself is not yet shown.
bool SettingsScreen::tabOffered(SettingsTab tab) const { return !tabs_[std::size_t(tab)]->isHidden(); }

void SettingsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // On a narrow screen the theme button goes under the titles and keeps its words.
    headerRow_->setDirection(width() > 0 && width() < narrowHeaderWidth ? QBoxLayout::TopToBottom
                                                                        : QBoxLayout::LeftToRight);
    applyThemeButton();
}

void SettingsScreen::applyThemeButton() {
    // Either sign is enough: a dark palette or the stored mode "dark". The button names the mode
    // it leads to, so a dark screen shows "Light Mode" with the sun.
    const bool dark = AppPalette::isDark(this) || store_.settings().themeMode == QStringLiteral("dark");
    const QString text = dark ? QStringLiteral("Light Mode") : QStringLiteral("Dark Mode");
    themeButton_->setText(text);
    themeButton_->setToolTip(text);
    themeButton_->setAccessibleName(text);
    themeButton_->setIcon(AppIcons::icon(dark ? AppIcon::Sun : AppIcon::Moon, AppPalette::primaryAccent(this), 18));
}

// Runs once from the constructor and then at each changed signal of the store. It may run while
// the user is typing, so it must not write over unsaved profile text.
void SettingsScreen::refresh() {
    const auto firm = store_.activeFirm();
    const AppSettings& settings = store_.settings();
    lastSynced_->setText(QStringLiteral("Last synced: ") + AppFormatters::dateTime(settings.lastSyncedAt));
    applyThemeButton();

    // The tabs follow the active member's keys; a member who loses the tab shown goes to "Staff & Roles".
    for (int t = 0; t < 4; ++t) tabs_[std::size_t(t)]->setHidden(!mayShowTab(store_, SettingsTab(t)));
    // The chips have just been updated, so this asks about the new rights of the member. If the
    // shown page is still on offer, nothing moves.
    if (!tabOffered(currentTab())) showTab(SettingsTab::Staff);

    refreshProfileFields();
    const auto& features = featureSwitchRows();
    for (std::size_t i = 0; i < features.size(); ++i) {
        // Without the block, setChecked would emit toggled, and that handler would save the firm
        // again in the middle of a refresh.
        QSignalBlocker block(featureSwitches_[i]);
        // Switch i belongs to row i, because buildFeaturesTab adds one switch per row in the same
        // order.
        featureSwitches_[i]->setChecked(featureShown(*firm, features[i].which));
    }
    const auto& prints = printSwitchRows();
    for (std::size_t i = 0; i < prints.size(); ++i) {
        // Blocked for the same reason as the feature switches; here the handler would write the
        // settings.
        QSignalBlocker block(printSwitches_[i]);
        printSwitches_[i]->setChecked(printShown(settings, prints[i].which));
    }
    {
        QSignalBlocker block(theme_);
        // Entries are found by the theme id kept as item data, not by their text. The result is -1
        // when no entry has that id.
        int index = theme_->findData(firm->defaultInvoiceTheme);
        if (index < 0) {
            // A restored firm may name a theme this build does not offer: shown as its id until one is chosen.
            theme_->addItem(invoiceThemeEntryText(firm->defaultInvoiceTheme), firm->defaultInvoiceTheme);
            // The added entry is the last one: with ten themes in the list it gets index 10. The
            // next refresh finds it by its id, so it is not added a second time.
            index = theme_->count() - 1;
        }
        theme_->setCurrentIndex(index);
    }
    // Hides the button only; openAddStaffDialog checks the same right again.
    addStaff_->setVisible(mayTake(store_, GuardedAction::AddStaff));
    rebuildStaffList();
}

// ---- Business & GST Profile ----

QWidget* SettingsScreen::buildProfileTab() {
    QVBoxLayout* column = nullptr;
    auto* scroll = scrollingColumn(this, column);
    auto* body = new QWidget;
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(6);
    form->addWidget(new SectionHeader(QStringLiteral("Business Profile & Banking"),
                                      QStringLiteral("Printed on all GST Invoices, Thermal Receipts & Reports"),
                                      nullptr, body));
    form->addSpacing(8);
    // One row of the form. The number tells which member pointer receives the editor, and a
    // negative one asks for a multi-line editor.
    struct Field {
        const char* label;
        const char* name;
        int line;  // index into lines_, or -1 for address, -2 for terms
    };
    // Rows stand in display order, but the numbers follow lines_. The address has no place in
    // lines_, so the IFSC code is the tenth row and has index 8. The value lists in
    // loadProfileFields and saveProfile use the same numbering, and index 0 (name) and 4 (e-mail)
    // are used directly elsewhere, so all of them must change together.
    const Field fields[] = {{"Business Name", "nameField", 0},     {"Tagline", "taglineField", 1},
                            {"GSTIN", "gstinField", 2},            {"Phone", "phoneField", 3},
                            {"Email", "emailField", 4},            {"UPI ID", "upiField", 5},
                            {"Business Address", "addressField", -1}, {"Bank Name", "bankField", 6},
                            {"Bank Account No", "accountField", 7},  {"IFSC Code", "ifscField", 8},
                            {"Signature Label", "signatureField", 9},
                            {"Invoice Terms & Conditions", "termsField", -2}};
    for (const Field& f : fields) {
        form->addWidget(fieldLabel(QString::fromUtf8(f.label), body));
        QWidget* editor = nullptr;
        if (f.line >= 0) {
            auto* e = new QLineEdit(body);
            lines_[std::size_t(f.line)] = e;
            // Enter saves from a single-line field. The two multi-line editors have no such
            // connection, as Enter starts a new line there.
            connect(e, &QLineEdit::returnPressed, this, &SettingsScreen::saveProfile);
            editor = e;
        } else {
            auto* e = new QPlainTextEdit(body);
            // Otherwise Tab would insert a tab character and keyboard users could not leave the
            // editor with it.
            e->setTabChangesFocus(true);
            const int line = e->fontMetrics().lineSpacing();
            // Room for two lines of text and 22 pixels more; a line spacing of 16 gives a height
            // of 54.
            e->setFixedHeight(2 * line + 22);
            (f.line == -1 ? address_ : terms_) = e;
            editor = e;
        }
        editor->setObjectName(QString::fromUtf8(f.name));
        editor->setAccessibleName(QString::fromUtf8(f.label));
        form->addWidget(editor);
        // The message label goes directly under the name field and stays hidden until saveProfile
        // finds a problem with the name.
        if (f.line == 0) {
            profileNameMessage_ = new QLabel(body);
            profileNameMessage_->setObjectName(QStringLiteral("nameFieldMessage"));
            profileNameMessage_->setProperty("tone", "error");
            profileNameMessage_->hide();
            form->addWidget(profileNameMessage_);
        }
        form->addSpacing(4);
    }
    saveProfile_ = new QPushButton(QStringLiteral("Save Business Profile"), body);
    saveProfile_->setObjectName(QStringLiteral("saveProfile"));
    saveProfile_->setProperty("variant", "filled");
    saveProfile_->setCursor(Qt::PointingHandCursor);
    connect(saveProfile_, &QPushButton::clicked, this, &SettingsScreen::saveProfile);
    form->addSpacing(6);
    form->addWidget(saveProfile_, 0, Qt::AlignLeft);
    column->addWidget(new PremiumCard(body));
    column->addStretch(1);
    return scroll;
}

// Overwrites all twelve fields, so it is called only at the start, after a save or when the active
// firm changes.
void SettingsScreen::loadProfileFields(const FirmProfile& firm) {
    const ProfileFields p = profileFieldsOf(firm);
    // Same order as lines_; address and terms are set apart because they are in the multi-line
    // editors.
    const QString* values[] = {&p.name,     &p.tagline,       &p.gstin,    &p.phone,        &p.email,
                               &p.upiId,    &p.bankName,      &p.bankAccountNo, &p.bankIfsc, &p.signatureText};
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i]->setText(*values[i]);
    address_->setPlainText(p.address);
    terms_->setPlainText(p.termsAndConditions);
    // Remembers whose values the fields show. refreshProfileFields compares this id to tell a
    // change of firm from other notifications.
    fieldsFirmId_ = firm.id;
}

// With the same firm still active, typed text is left alone, so toggling a feature switch does not
// throw away unsaved edits.
void SettingsScreen::refreshProfileFields() {
    const auto firm = store_.activeFirm();
    if (firm->id != fieldsFirmId_) {
        // Another firm became active: its values replace what was typed.
        loadProfileFields(*firm);
        return;
    }
    // A cloud sign-in fills a blank firm e-mail from the login; a typed e-mail is never overwritten.
    QLineEdit* email = lines_[4];
    if (email->text().isEmpty() && !firm->email.isEmpty()) email->setText(firm->email);
}

void SettingsScreen::saveProfile() {
    // The flag stops a second save from starting inside the first. Disabling the button would not
    // be enough, because Enter in a field calls this method directly.
    if (savingProfile_ || !mayTake(store_, GuardedAction::EditBusinessProfile)) return;
    ProfileFields p;
    QString* values[] = {&p.name,  &p.tagline,  &p.gstin,         &p.phone,    &p.email,
                         &p.upiId, &p.bankName, &p.bankAccountNo, &p.bankIfsc, &p.signatureText};
    for (std::size_t i = 0; i < lines_.size(); ++i) *values[i] = lines_[i]->text();
    p.address = address_->toPlainText();
    p.termsAndConditions = terms_->toPlainText();
    const auto problem = profileNameProblem(p);
    // Set on every attempt, so a message from an earlier refusal is cleared and hidden once the
    // name is accepted.
    profileNameMessage_->setText(problem.value_or(QString()));
    profileNameMessage_->setVisible(problem.has_value());
    if (problem) {
        lines_[0]->setFocus();
        return;
    }
    savingProfile_ = true;
    saveProfile_->setEnabled(false);
    // The save may set off other code that deletes this screen. The pointer then becomes null, and
    // the method leaves without touching its members.
    QPointer<SettingsScreen> self(this);
    // Starts from the stored firm and replaces only the profile fields, so its feature flags and
    // invoice theme are kept.
    store_.saveFirm(withProfileFields(*store_.activeFirm(), p));
    if (!self) return;
    // The fields show what was stored (trimmed, GSTIN and IFSC in capitals).
    loadProfileFields(*store_.activeFirm());
    savingProfile_ = false;
    saveProfile_->setEnabled(true);
    MessageBar::showTransient(this, QStringLiteral("Firm profile saved!"));
}

// ---- Pro Features & Print ----

QWidget* SettingsScreen::buildFeaturesTab() {
    QVBoxLayout* column = nullptr;
    auto* scroll = scrollingColumn(this, column);

    auto* modules = new QWidget;
    auto* rows = new QVBoxLayout(modules);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    rows->addWidget(new SectionHeader(QStringLiteral("Unlocked Paid / Pro Modules"),
                                      QStringLiteral("All Tamberlo Orvel & Zenthe capabilities included free"), nullptr,
                                      modules));
    rows->addSpacing(6);
    int i = 0;
    for (const FeatureSwitchRow& row : featureSwitchRows()) {
        // Object names count from feature0 in row order, and the switch is stored in that order
        // too, since refresh finds it by position.
        auto* s = switchRow(row.label, QStringLiteral("feature%1").arg(i++), rows, modules);
        featureSwitches_.push_back(s);
        // The handler asks the store for the active firm at the moment of the toggle, so after a
        // change of firm it writes to the new one.
        connect(s, &QAbstractButton::toggled, this, [this, which = row.which](bool on) {
            if (!mayTake(store_, GuardedAction::ChangeFeatures)) return;
            store_.saveFirm(withFeature(*store_.activeFirm(), which, on));
        });
    }
    column->addWidget(new PremiumCard(modules));

    auto* print = new QWidget;
    auto* printRows = new QVBoxLayout(print);
    printRows->setContentsMargins(0, 0, 0, 0);
    printRows->setSpacing(2);
    printRows->addWidget(new SectionHeader(QStringLiteral("Invoice & Thermal Print Preferences"),
                                           QStringLiteral("Customize default PDF theme and sections"), nullptr, print));
    printRows->addSpacing(8);
    printRows->addWidget(fieldLabel(QStringLiteral("Default Invoice Theme"), print));
    theme_ = new QComboBox(print);
    theme_->setObjectName(QStringLiteral("defaultTheme"));
    theme_->setAccessibleName(QStringLiteral("Default Invoice Theme"));
    // Takes the width from a minimum of 16 characters instead of the longest entry, which would
    // force the card wide on a narrow screen.
    theme_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    theme_->setMinimumContentsLength(16);
    for (const InvoiceThemeOption& t : InvoiceThemeOption::all())
        theme_->addItem(t.displayName + QStringLiteral(" — ") + t.summary, t.themeId);
    // The signal activated comes only from a choice by the user, so refresh can set the index
    // without causing a save.
    connect(theme_, &QComboBox::activated, this, [this](int index) {
        if (!mayTake(store_, GuardedAction::ChangePrintSettings)) return;
        // Only the theme is set among the changes, and the id comes from the item data, not from
        // the text shown.
        FirmProfile::Changes c;
        c.defaultInvoiceTheme = theme_->itemData(index).toString();
        store_.saveFirm(store_.activeFirm()->copyWith(c));
    });
    printRows->addWidget(theme_);
    printRows->addSpacing(8);
    // Numbering starts again, so the print switches are print0, print1 and so on.
    i = 0;
    for (const PrintSwitchRow& row : printSwitchRows()) {
        auto* s = switchRow(row.label, QStringLiteral("print%1").arg(i++), printRows, print);
        printSwitches_.push_back(s);
        connect(s, &QAbstractButton::toggled, this, [this, which = row.which](bool on) {
            if (!mayTake(store_, GuardedAction::ChangePrintSettings)) return;
            // Print switches are stored in the app settings, while the theme above and the feature
            // switches are stored in the firm.
            store_.updateSettings(withPrintSwitch(store_.settings(), which, on));
        });
    }
    column->addWidget(new PremiumCard(print));
    column->addStretch(1);
    return scroll;
}

