// The "Staff & Roles" tab: the members, the active one, "Switch User" with the member's PIN and
// the add-staff dialog.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "screens/settings/settings_screen.h"
#include "state/access_rules.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/id_source.h"
#include "widgets/flow_layout.h"
#include "widgets/modal_overlay.h"
#include "widgets/premium_card.h"
#include "widgets/section_header.h"
#include "widgets/status_pill.h"

namespace {

// The green of the "ACTIVE" pill, the one the paid status uses.
QColor activeGreen() { return StatusPill::lookForDocStatus(QStringLiteral("paid")).color; }

// A round avatar with the member's initial.
class StaffAvatar : public QWidget {
public:
    // The size is fixed, so the circle stays round whatever the layout of the card does.
    StaffAvatar(const QString& initial, QWidget* parent) : QWidget(parent), initial_(initial) { setFixedSize(44, 44); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Read at each paint and not kept, so the colour follows the palette in use when the
        // avatar is drawn.
        const QColor accent = AppPalette::primaryAccent(this);
        p.setPen(Qt::NoPen);
        p.setBrush(AppPalette::withOpacity(accent, 0.15));
        // Drawn one pixel inside the edge, a circle of 42 in a widget of 44, so that the smoothed
        // rim is not cut off.
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
        // The circle was drawn without a pen. Text is drawn with the pen, so it has to be set
        // again or the initial would not appear.
        p.setPen(accent);
        p.setFont(AppTheme::font(17, 800));
        p.drawText(rect(), Qt::AlignCenter, initial_);
    }

private:
    QString initial_;
};

// For text that members typed, such as names. The format is set before the text, because a QLabel
// otherwise guesses it and would render a name containing HTML tags as rich text.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

// Searches the members by id and returns null when none has it. The dialogs call it again at the
// moment of confirming, since a member found at opening may have changed or gone by then.
RecordPtr<StaffMember> findStaff(const AppStore& store, const QString& id) {
    for (const auto& m : store.staffMembers())
        if (m->id == id) return m;
    return nullptr;
}

// The name becomes the object name by which the widget can be found, and the variant is a property
// that sets the button's kind, such as "filled" or "outlined".
QPushButton* button(const QString& text, const char* name, const char* variant, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setProperty("variant", variant);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A PIN field: the digits are hidden, and nothing offers to remember or predict them.
QLineEdit* pinEdit(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* pin = new QLineEdit(parent);
    pin->setObjectName(QString::fromUtf8(name));
    pin->setAccessibleName(accessibleName);
    pin->setEchoMode(QLineEdit::Password);
    // These are hints for on-screen keyboards and do not keep letters out, so staffPinProblem
    // still has to check that a PIN is made of digits.
    pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // Matches the four digits that staffPinProblem asks for; a fifth character cannot be typed.
    pin->setMaxLength(4);
    return pin;
}

// The store hands out pointers to its records, while staffPinProblem takes plain values. The
// copies are a snapshot and do not follow later saves.
std::vector<StaffMember> staffCopies(const AppStore& store) {
    std::vector<StaffMember> members;
    for (const auto& m : store.staffMembers()) members.push_back(*m);
    return members;
}

}  // namespace

// Builds only the frame of the tab. The list stays empty until refresh calls rebuildStaffList,
// which also means that addStaff_ and staffList_ must be set here before the first refresh.
QWidget* SettingsScreen::buildStaffTab() {
    auto* scroll = new QScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes from field to field
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(12);
    addStaff_ = button(QStringLiteral("Add Staff"), "addStaff", "filled", body);
    connect(addStaff_, &QPushButton::clicked, this, [this] { openAddStaffDialog(); });
    column->addWidget(new SectionHeader(QStringLiteral("Staff Users & Role-Based Permissions"),
                                        QStringLiteral("Switch active user to test role restrictions"), addStaff_, body));
    auto* list = new QWidget(body);
    // The list does not grow past the height its cards need; the stretch below takes the space
    // left over and keeps the cards at the top.
    list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    staffList_ = new QVBoxLayout(list);
    staffList_->setContentsMargins(0, 0, 0, 0);
    staffList_->setSpacing(12);
    column->addWidget(list);
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

// Joins everything the cards show into one string and compares it with the string of the last
// build. If both are equal the cards stay, along with keyboard focus and any press in progress.
void SettingsScreen::rebuildStaffList() {
    // A handful of members, each card with its own button: rebuilt only when what they show changed.
    const auto active = store_.activeStaff();
    // The active id comes first, so switching user changes the string even when no member's data
    // did.
    QString shown = active->id;
    // The line break separates one member from the next. A saved PIN is not part of the string, so
    // changing one does not rebuild the cards. Anything new shown on a card must be added here, or
    // the card would keep its old content.
    for (const auto& m : store_.staffMembers())
        shown += QLatin1Char('\n') + m->id + m->name + m->role + staffSubtitle(*m);
    if (shown == staffShown_) return;
    staffShown_ = shown;
    // Empties the layout from the front; takeAt returns null when nothing is left, which ends the
    // loop.
    while (QLayoutItem* item = staffList_->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // Out of the screen at once; deleted once any press on it has finished.
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        // takeAt gives the layout item to the caller. Deleting it frees only the item and not the
        // card, which is why the card is dealt with separately above.
        delete item;
    }
    QWidget* parent = staffList_->parentWidget();
    // Numbers the cards from staffCard0 in the order of the store; the member's id is kept on the
    // card as a property, as the number alone does not identify them.
    int row = 0;
    for (const auto& m : store_.staffMembers()) {
        const bool isActive = m->id == active->id;
        auto* body = new QWidget;
        auto* line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new StaffAvatar(staffInitial(*m), body), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        auto* name = plainLabel(m->name, body);
        name->setFont(AppTheme::font(14.5, 700));
        top->addWidget(name);
        top->addWidget(new StatusPill(m->role, AppPalette::primaryAccent(parent), AppIcon::None, body));
        if (isActive) {
            auto* pill = new StatusPill(QStringLiteral("ACTIVE"), activeGreen(), AppIcon::None, body);
            pill->setObjectName(QStringLiteral("activePill"));
            top->addWidget(pill);
        }
        // Takes up the rest of the row, so name, role and pill stay together at the left.
        top->addStretch(1);
        texts->addLayout(top);
        auto* sub = plainLabel(staffSubtitle(*m), body);
        sub->setProperty("tone", "muted");
        sub->setObjectName(QStringLiteral("staffSubtitle"));
        texts->addWidget(sub);
        line->addLayout(texts, 1);
        // Each card gets one button: switching for the others, changing the PIN for the active
        // member.
        if (!isActive) {
            auto* sw = button(QStringLiteral("Switch User"), "switchUser", "outlined", body);
            // Captures the id by value and not the record, so a later click looks up the member as
            // stored then.
            connect(sw, &QPushButton::clicked, this, [this, id = m->id] { openSwitchUserDialog(id); });
            line->addWidget(sw, 0, Qt::AlignVCenter);
        } else {
            // Only the member who is signed in changes their own PIN, and only knowing the current one.
            auto* change = button(QStringLiteral("Change PIN"), "changePin", "outlined", body);
            connect(change, &QPushButton::clicked, this, [this] { openChangePinDialog(); });
            line->addWidget(change, 0, Qt::AlignVCenter);
        }
        PremiumCardStyle style;
        // Only the active member's card gets a border in the accent colour; the others keep the
        // default style.
        if (isActive) style.borderColor = AppPalette::primaryAccent(parent);
        auto* card = new PremiumCard(body, style, parent);
        card->setObjectName(QStringLiteral("staffCard%1").arg(row++));
        card->setProperty("staffId", m->id);
        staffList_->addWidget(card);
    }
}

// Returns null when no member has the id. Otherwise the dialog is shown and returned at once, and
// the switch itself happens later in tryPin, if the PIN matches.
ModalOverlay* SettingsScreen::openSwitchUserDialog(const QString& staffId) {
    const auto member = findStaff(store_, staffId);
    if (!member) return nullptr;
    auto* dialog = new ModalOverlay(this, ModalOverlay::Placement::Centre);
    dialog->setObjectName(QStringLiteral("switchUserDialog"));
    dialog->setPanelWidth(380);
    auto* panel = dialog->panel();
    // Made with plainLabel because the heading contains a name that someone typed.
    auto* heading = plainLabel(QStringLiteral("Switch to ") + member->name, panel);
    heading->setFont(AppTheme::font(17, 800));
    heading->setWordWrap(true);
    dialog->content()->addWidget(heading);
    auto* hint = new QLabel(QStringLiteral("Enter this member's PIN."), panel);
    hint->setProperty("tone", "muted");
    dialog->content()->addWidget(hint);
    auto* pin = new QLineEdit(panel);
    pin->setObjectName(QStringLiteral("pinField"));
    pin->setAccessibleName(QStringLiteral("PIN"));
    pin->setEchoMode(QLineEdit::Password);
    pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    pin->setMaxLength(12);
    dialog->content()->addWidget(pin);
    auto* error = new QLabel(QStringLiteral("Wrong PIN. Check it and try again."), panel);
    error->setObjectName(QStringLiteral("pinError"));
    error->setProperty("tone", "error");
    // The text is fixed, so a failed attempt only has to show the label.
    error->hide();
    dialog->content()->addWidget(error);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = button(QStringLiteral("Cancel"), "cancel", "text", panel);
    auto* confirm = button(QStringLiteral("Switch User"), "confirmSwitch", "filled", panel);
    confirm->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    dialog->content()->addLayout(actions);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Shared by the button and the Enter key. It holds the id and reads the member again, so the
    // PIN compared is the one stored now and not the one from when the dialog opened.
    const auto tryPin = [this, dialog, pin, error, staffId] {
        const auto m = findStaff(store_, staffId);
        // The PIN is compared and dropped; it is never shown or written anywhere.
        if (m && pin->text() == m->pin) {
            // The dialog is closed before the switch, so it is no longer up when the screen turns
            // to the new active member.
            dialog->accept();
            store_.switchStaff(staffId);
            return;
        }
        // A wrong PIN and a member who no longer exists end here alike: the field is emptied, the
        // message appears and the dialog stays open for another try.
        pin->clear();
        error->show();
        pin->setFocus();
    };
    // The dialog is the context of both connections, so they end when it is deleted and cannot
    // reach its fields afterwards.
    connect(confirm, &QPushButton::clicked, dialog, tryPin);
    connect(pin, &QLineEdit::returnPressed, dialog, tryPin);
    dialog->present();
    pin->setFocus();
    return dialog;
}

ModalOverlay* SettingsScreen::openAddStaffDialog() {
    // The button is hidden from members without this right, but the method is public and can be
    // called in other ways, so it checks for itself. The caller gets null then.
    if (!mayTake(store_, GuardedAction::AddStaff)) return nullptr;
    auto* dialog = new ModalOverlay(this, ModalOverlay::Placement::Centre);
    dialog->setObjectName(QStringLiteral("addStaffDialog"));
    dialog->setPanelWidth(520);
    auto* panel = dialog->panel();
    auto* c = dialog->content();
    auto* heading = new QLabel(QStringLiteral("Add Staff Member & Permissions"), panel);
    heading->setFont(AppTheme::font(17, 800));
    heading->setWordWrap(true);
    c->addWidget(heading);
    const auto label = [panel](const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setProperty("tone", "muted");
        l->setFont(AppTheme::font(12, 600));
        return l;
    };
    c->addWidget(label(QStringLiteral("Staff Name *")));
    auto* name = new QLineEdit(panel);
    name->setObjectName(QStringLiteral("staffName"));
    name->setAccessibleName(QStringLiteral("Staff Name"));
    c->addWidget(name);
    c->addWidget(label(QStringLiteral("Phone")));
    auto* phone = new QLineEdit(panel);
    phone->setObjectName(QStringLiteral("staffPhone"));
    phone->setAccessibleName(QStringLiteral("Phone"));
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    c->addWidget(phone);
    c->addWidget(label(QStringLiteral("Role")));
    auto* role = new QComboBox(panel);
    role->setObjectName(QStringLiteral("staffRole"));
    role->setAccessibleName(QStringLiteral("Role"));
    role->addItems(staffRoles());
    // In a list that cannot be edited this selects the entry with that text and does nothing if
    // there is none, so the default role has to be one of staffRoles.
    role->setCurrentText(defaultStaffRole);
    c->addWidget(role);
    c->addWidget(label(QStringLiteral("Permissions")));
    auto* chips = new QWidget(panel);
    auto* flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // Shared because this method returns while the dialog is still open. The chip handlers and the
    // save handler hold the selection together, and it is freed with the last of them.
    auto selection = std::make_shared<StaffKeySelection>();
    for (const QString& key : StaffMember::allPermissions()) {
        auto* chip = new QPushButton(permissionChipLabel(key), chips);
        chip->setObjectName(QStringLiteral("chip_") + key);
        chip->setProperty("variant", "chip");
        chip->setCheckable(true);
        // The chips start from the selection, so create_sales, pos_billing and manage_parties are
        // checked at opening, as far as they are among the keys listed.
        chip->setChecked(selection->holds(key));
        chip->setCursor(Qt::PointingHandCursor);
        // Listens to clicked and not toggled, so the setChecked call inside does not trigger the
        // handler again.
        connect(chip, &QPushButton::clicked, dialog, [selection, key, chip] {
            selection->toggle(key);
            // The selection decides and the chip follows it, so what is shown is what will be
            // saved.
            chip->setChecked(selection->holds(key));
        });
        flow->addWidget(chip);
    }
    c->addWidget(chips);
    c->addWidget(label(QStringLiteral("Member's PIN * (four digits, to switch to this member)")));
    auto* pins = new QHBoxLayout;
    auto* pin = pinEdit("staffPin", QStringLiteral("Member's PIN"), panel);
    pin->setPlaceholderText(QStringLiteral("PIN"));
    auto* pinAgain = pinEdit("staffPinAgain", QStringLiteral("Member's PIN again"), panel);
    pinAgain->setPlaceholderText(QStringLiteral("PIN again"));
    pins->addWidget(pin);
    pins->addWidget(pinAgain);
    c->addLayout(pins);
    // Until the one adding members chooses their own PIN, anyone who knows the built-in one could
    // switch to them: the first member added asks for it.
    const bool askOwnPin = hasBuiltInPin(*store_.activeStaff());
    // Both stay null when the active member already has their own PIN. The save handler tests
    // ownPin to know whether one was asked for.
    QLineEdit* ownPin = nullptr;
    QLineEdit* ownPinAgain = nullptr;
    if (askOwnPin) {
        auto* why = new QLabel(QStringLiteral("You still have the built-in PIN, which anyone could know. Choose your own "
                                              "PIN before you add a member who could switch to you."),
                               panel);
        why->setObjectName(QStringLiteral("ownPinHint"));
        why->setWordWrap(true);
        why->setProperty("tone", "muted");
        // Names the active member, so that the two pairs of PIN fields are not mistaken for each
        // other.
        c->addWidget(label(QStringLiteral("Your PIN (%1) *").arg(store_.activeStaff()->name)));
        c->addWidget(why);
        auto* own = new QHBoxLayout;
        ownPin = pinEdit("ownPin", QStringLiteral("Your new PIN"), panel);
        ownPin->setPlaceholderText(QStringLiteral("Your PIN"));
        ownPinAgain = pinEdit("ownPinAgain", QStringLiteral("Your new PIN again"), panel);
        ownPinAgain->setPlaceholderText(QStringLiteral("Your PIN again"));
        own->addWidget(ownPin);
        own->addWidget(ownPinAgain);
        c->addLayout(own);
    }
    auto* problem = new QLabel(panel);
    problem->setObjectName(QStringLiteral("staffError"));
    problem->setProperty("tone", "error");
    problem->setWordWrap(true);
    problem->hide();
    c->addWidget(problem);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = button(QStringLiteral("Cancel"), "cancel", "text", panel);
    auto* save = button(QStringLiteral("Save Staff"), "saveStaff", "filled", panel);
    actions->addWidget(cancel);
    actions->addWidget(save);
    c->addSpacing(6);
    c->addLayout(actions);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Shared for the same reason as the selection: the flag has to outlive this method, and the
    // handler must be able to change it.
    auto saving = std::make_shared<bool>(false);
    save->setDefault(true);
    // Enter goes through the click of the button, which does nothing while the button is disabled.
    connect(name, &QLineEdit::returnPressed, save, &QPushButton::click);
    connect(phone, &QLineEdit::returnPressed, save, &QPushButton::click);
    // The last two fields are null when no own PIN is asked for, so the loop skips them.
    for (QLineEdit* field : {pin, pinAgain, ownPin, ownPinAgain})
        if (field) connect(field, &QLineEdit::returnPressed, save, &QPushButton::click);
    // Everything is checked before anything is written: name, own PIN, then the member's PIN. A
    // refusal at any of these steps leaves the store as it was.
    connect(save, &QPushButton::clicked, dialog,
            [this, dialog, name, phone, role, selection, save, saving, pin, pinAgain, ownPin, ownPinAgain, problem] {
        // Ignores a second trigger once a save has begun, so that the member is not added twice.
        if (*saving) return;
        if (name->text().trimmed().isEmpty()) return;  // a blank name is refused without a word; the field stays for typing
        // Empties only the pair it is given and puts the cursor in its first field. If the
        // member's PIN is refused, an own PIN already accepted need not be typed again.
        const auto refuse = [problem](const QString& why, QLineEdit* first, QLineEdit* second) {
            problem->setText(why);
            problem->show();
            // The PINs are never kept on screen after a refusal.
            first->clear();
            second->clear();
            first->setFocus();
        };
        const std::vector<StaffMember> members = staffCopies(store_);
        const auto active = store_.activeStaff();
        // Carries the own PIN just chosen, which the copies in members do not contain yet. If both
        // pairs hold 4821, the first check passes, and the second refuses the member's PIN because
        // 4821 is in this list.
        QStringList chosen;
        if (ownPin) {
            // The active member's id is passed so that their own record is not counted as another
            // member with the same PIN.
            if (const auto why = staffPinProblem(ownPin->text(), ownPinAgain->text(), members, active->id))
                return refuse(QStringLiteral("Your PIN: ") + *why, ownPin, ownPinAgain);
            chosen << ownPin->text();
        }
        // The new member is not in the list yet, so there is no id to leave out and the PIN is
        // compared with those of all members.
        if (const auto why = staffPinProblem(pin->text(), pinAgain->text(), members, QString(), chosen))
            return refuse(QStringLiteral("Member's PIN: ") + *why, pin, pinAgain);
        const auto member = newStaffMember(name->text(), phone->text(), role->currentText(), selection->keys(),
                                           IdSource::millis(QStringLiteral("staff_")), pin->text());
        // newStaffMember gives nothing for a blank name. That was refused above, but the result
        // must not be read without this test.
        if (!member) return;
        *saving = true;
        save->setEnabled(false);
        // Saving notifies the screen and others, which may delete the dialog; the pointer then
        // becomes null and the last line does not touch it.
        QPointer<ModalOverlay> shown(dialog);
        // The own PIN is stored before the new member, so the new member does not exist while the
        // active one still has the built-in PIN. The record is copied and only its PIN replaced,
        // which keeps the role and permissions.
        if (ownPin) {
            StaffMember self = *active;
            self.pin = ownPin->text();
            store_.saveStaff(self);
        }
        store_.saveStaff(*member);
        if (shown) shown->accept();
    });
    dialog->present();
    name->setFocus();
    return dialog;
}

// Works for the active member only and takes no id, so a member cannot open it for someone else.
// Knowing the current PIN stands in for a check of rights.
ModalOverlay* SettingsScreen::openChangePinDialog() {
    const auto member = store_.activeStaff();
    auto* dialog = new ModalOverlay(this, ModalOverlay::Placement::Centre);
    dialog->setObjectName(QStringLiteral("changePinDialog"));
    dialog->setPanelWidth(380);
    auto* panel = dialog->panel();
    auto* c = dialog->content();
    auto* heading = plainLabel(QStringLiteral("Change PIN for ") + member->name, panel);
    heading->setFont(AppTheme::font(17, 800));
    heading->setWordWrap(true);
    c->addWidget(heading);
    auto* hint = new QLabel(QStringLiteral("Enter your current PIN, then the new one twice."), panel);
    hint->setProperty("tone", "muted");
    hint->setWordWrap(true);
    c->addWidget(hint);
    auto* current = pinEdit("currentPin", QStringLiteral("Current PIN"), panel);
    current->setPlaceholderText(QStringLiteral("Current PIN"));
    auto* fresh = pinEdit("newPin", QStringLiteral("New PIN"), panel);
    fresh->setPlaceholderText(QStringLiteral("New PIN"));
    auto* again = pinEdit("newPinAgain", QStringLiteral("New PIN again"), panel);
    again->setPlaceholderText(QStringLiteral("New PIN again"));
    c->addWidget(current);
    c->addWidget(fresh);
    c->addWidget(again);
    auto* problem = new QLabel(panel);
    problem->setObjectName(QStringLiteral("changePinError"));
    problem->setProperty("tone", "error");
    problem->setWordWrap(true);
    problem->hide();
    c->addWidget(problem);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = button(QStringLiteral("Cancel"), "cancel", "text", panel);
    auto* save = button(QStringLiteral("Save PIN"), "savePin", "filled", panel);
    save->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(save);
    c->addLayout(actions);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The id is fixed at opening, so the PIN is saved for the member named in the heading even if
    // another one becomes active meanwhile.
    const QString memberId = member->id;
    const auto trySave = [this, dialog, current, fresh, again, problem, memberId] {
        // Read again at each attempt, so the current PIN is compared with what is stored now. If
        // the member is gone, there is nothing to change and the dialog closes.
        const auto self = findStaff(store_, memberId);
        if (!self) return dialog->reject();
        // Empties all three fields, so each new attempt has to give the current PIN again. That is
        // why both refusals put the cursor in the first field.
        const auto refuse = [problem, current, fresh, again](const QString& why, QLineEdit* focus) {
            problem->setText(why);
            problem->show();
            current->clear();
            fresh->clear();
            again->clear();
            focus->setFocus();
        };
        // The PINs are compared and dropped; they are never shown or written anywhere else.
        if (current->text() != self->pin) return refuse(QStringLiteral("The current PIN is wrong."), current);
        // Reached only after the current PIN was right. The member's own id is left out of the
        // comparison, and the others are read fresh from the store.
        if (const auto why = staffPinProblem(fresh->text(), again->text(), staffCopies(store_), memberId))
            return refuse(*why, current);
        // Changes a copy and hands it to the store; the record itself is not altered here, and
        // fields other than the PIN keep their values.
        StaffMember changed = *self;
        changed.pin = fresh->text();
        // Guards against the dialog being deleted during the save, as in the add-staff dialog.
        QPointer<ModalOverlay> shown(dialog);
        store_.saveStaff(changed);
        if (shown) shown->accept();
    };
    connect(save, &QPushButton::clicked, dialog, trySave);
    // Enter in any of the three fields tries to save, so pressing it too early is refused like a
    // wrong entry and empties them.
    for (QLineEdit* field : {current, fresh, again}) connect(field, &QLineEdit::returnPressed, dialog, trySave);
    dialog->present();
    current->setFocus();
    return dialog;
}
