/*
 * Runs the search overlay: a text field above a scrolling list that is emptied and filled again on
 * each change of the text. The search gives three groups of records, and the rebuild turns them
 * into headed button rows, noting the rows in display order so that the highlight can be a plain
 * index. The focus can stay in the field, because an event filter there turns Up, Down and Enter
 * into highlight moves and row clicks. Keyboard and mouse therefore end in the same click
 * handlers, which close the dialog first and run the row's action afterwards.
 */
#include "screens/shell/global_search_dialog.h"

#include <QHBoxLayout>
#include <QStyle>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "screens/entry_points.h"
#include "screens/shell/module_registry.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"

namespace {

// A compact list row: icon, title over subtitle, and an amount at the right.
class ResultRow : public QPushButton {
public:
    // The labels lie on top of the button, so each one lets the mouse through; without that, a
    // click or hover on the text would miss the button. The accent colour is read once here, and
    // the row keeps it until the next rebuild.
    ResultRow(AppIcon icon, const QString& title, const QString& subtitle, const QString& trailing, QWidget* parent)
        : QPushButton(parent) {
        setProperty("variant", "text");
        setCursor(Qt::PointingHandCursor);
        // The button has no text of its own, so a screen reader needs the title given this way.
        setAccessibleName(title);
        setObjectName(QStringLiteral("searchResult"));
        // The row that Up and Down have reached shows in the accent's tint.
        setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0; border-radius: 10px; }"
                                     "QPushButton[highlighted=\"true\"] { background: %1; }")
                          .arg(AppPalette::withOpacity(AppPalette::primaryAccent(parent), 0.14).name(QColor::HexArgb)));
        // A push button sizes itself by its own text and icon, both unset here, and not by the
        // layout inside it, so the height must be given.
        setMinimumHeight(48);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(12);
        auto* glyph = new QLabel(this);
        glyph->setPixmap(AppIcons::icon(icon, AppPalette::primaryAccent(parent), 18).pixmap(18, 18));
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(glyph);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        // Long names end with "…" and the row shows them whole as its tooltip.
        auto* t = new ElidedLabel(title, this);
        t->setObjectName(QStringLiteral("resultTitle"));
        t->setFont(AppTheme::font(13.5, 600));
        auto* s = new ElidedLabel(subtitle, this);
        s->setObjectName(QStringLiteral("resultSubtitle"));
        s->setProperty("tone", "muted");
        s->setFont(AppTheme::font(11.5));
        // Collects only the texts that are cut: a long title with a short subtitle gives one line,
        // both cut give two, and none cut gives an empty string, which removes the tooltip. The
        // direct call below covers the state at construction.
        const auto showCutTexts = [this, t, s] {
            QStringList cut;
            for (auto* part : {t, s})
                if (part->isElided()) cut << part->fullText();
            setToolTip(cut.join(QLatin1Char('\n')));
        };
        for (auto* l : {t, s}) {
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            connect(l, &ElidedLabel::elisionChanged, this, showCutTexts);
        }
        showCutTexts();
        texts->addWidget(t);
        texts->addWidget(s);
        row->addLayout(texts, 1);
        if (!trailing.isEmpty()) {
            auto* amount = new QLabel(trailing, this);
            amount->setObjectName(QStringLiteral("resultTrailing"));
            amount->setFont(AppTheme::tabular(AppTheme::font(13, 700)));
            amount->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(amount);
        }
    }
};

}  // namespace

// The field takes the focus last, after present(), so that typing goes to it at once and the event
// filter sees its keys.
GlobalSearchDialog* GlobalSearchDialog::open(QWidget* shell, AppStore& store) {
    auto* dialog = new GlobalSearchDialog(shell, store);
    dialog->present();
    dialog->field_->setFocus();
    return dialog;
}

GlobalSearchDialog::GlobalSearchDialog(QWidget* shell, AppStore& store)
    : ModalOverlay(shell, Placement::Centre), store_(store), shell_(shell) {
    setObjectName(QStringLiteral("globalSearch"));
    panel()->setStyleSheet(QStringLiteral("QWidget#overlayPanel { border-radius: 18px; }"));
    setPadding(16);
    // The added 32 is the padding of 16 on both sides: a panel of 672 by 532 leaves 640 by 500 for
    // the content.
    setPanelWidth(640 + 32);
    setPanelHeight(500 + 32);
    field_ = new QLineEdit(panel());
    field_->setObjectName(QStringLiteral("searchField"));
    field_->setPlaceholderText(QStringLiteral("Search items, parties, invoices, reports... (Ctrl+K)"));
    field_->addAction(AppIcons::icon(AppIcon::Search, AppPalette::muted(shell), 18), QLineEdit::LeadingPosition);
    field_->installEventFilter(this);
    content()->setSpacing(12);
    content()->addWidget(field_);
    auto* scroll = scroll_ = new QScrollArea(panel());
    scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the width of the viewport, and with no horizontal bar long texts are cut
    // instead of scrolled.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() below takes ownership.
    list_ = new QWidget;
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    scroll->setWidget(list_);
    content()->addWidget(scroll, 1);
    connect(field_, &QLineEdit::textChanged, this, &GlobalSearchDialog::rebuild);
    rebuild();
}

void GlobalSearchDialog::rebuild() {
    results_ = GlobalSearchResults::find(field_->text(), store_.items(), store_.parties(), store_.documents());
    // takeAt() only detaches an entry, so both the widget and its layout item are deleted here.
    // The stretch at the end has no widget, and deleting null does nothing.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // Rebuilt on typing, never from a row's own click: the old rows can go at once.
        delete item->widget();
        delete item;
    }
    // These were plain pointers to the rows just deleted, so the list and the highlight are reset
    // together before a key can use them.
    resultRows_.clear();
    highlighted_ = -1;
    const auto heading = [this](const QString& text) {
        auto* h = new QLabel(text.toUpper(), list_);
        h->setObjectName(QStringLiteral("searchHeading"));
        h->setProperty("tone", "muted");
        h->setFont(AppTheme::font(10.5, 800));
        h->setContentsMargins(4, 8, 0, 4);
        rows_->addWidget(h);
    };
    // The chosen action runs after the dialog has closed, so it captures this pointer by value and
    // not the dialog. The store must outlive the action.
    AppStore* store = &store_;
    if (!results_.items.empty()) {
        // The count is of the rows listed, after the search limit, and not of all matches in the
        // store.
        heading(GlobalSearchRows::itemsHeading(results_.items.size()));
        for (const auto& item : results_.items) {
            auto* row = new ResultRow(AppIcon::Book, GlobalSearchRows::itemTitle(*item),
                                      GlobalSearchRows::itemSubtitle(*item), GlobalSearchRows::itemTrailing(*item), list_);
            rows_->addWidget(row);
            resultRows_.push_back(row);
            // Leads to the module as a whole; the item itself is not passed on.
            connect(row, &QPushButton::clicked, this, [this, store] { choose([store] { store->setNavIndex(navIndexOf(ModuleId::Items)); }); });
        }
    }
    if (!results_.parties.empty()) {
        heading(GlobalSearchRows::partiesHeading());
        for (const auto& party : results_.parties) {
            auto* row = new ResultRow(AppIcon::Person, GlobalSearchRows::partyTitle(*party),
                                      GlobalSearchRows::partySubtitle(*party), QString(), list_);
            rows_->addWidget(row);
            resultRows_.push_back(row);
            connect(row, &QPushButton::clicked, this, [this, store] { choose([store] { store->setNavIndex(navIndexOf(ModuleId::Parties)); }); });
        }
    }
    if (!results_.documents.empty()) {
        heading(GlobalSearchRows::documentsHeading());
        for (const auto& doc : results_.documents) {
            auto* row = new ResultRow(AppIcon::Receipt, GlobalSearchRows::documentTitle(*doc),
                                      GlobalSearchRows::documentSubtitle(*doc),
                                      GlobalSearchRows::documentTrailing(*doc), list_);
            rows_->addWidget(row);
            resultRows_.push_back(row);
            // A guarded copy, for the same reason as the store pointer: it turns null if the shell
            // is destroyed before the action runs.
            QPointer<QWidget> shell = shell_;
            connect(row, &QPushButton::clicked, this, [this, store, shell, doc] {
                choose([store, shell, doc] {
                    if (shell) EntryPoints::showInvoicePreview(shell, *doc, *store);
                });
            });
        }
    }
    // Takes up the spare height, so that a few rows stay together at the top.
    rows_->addStretch();
}

// Moves the tint from the old row to the new one; an index outside the rows leaves none tinted.
// Changing a property does not restyle a widget by itself, hence unpolish and polish on both rows.
// Clearing comes first, so choosing the same row again leaves it tinted.
void GlobalSearchDialog::setHighlighted(int index) {
    if (highlighted_ >= 0 && highlighted_ < int(resultRows_.size())) {
        QAbstractButton* old = resultRows_[std::size_t(highlighted_)];
        old->setProperty("highlighted", false);
        old->style()->unpolish(old);
        old->style()->polish(old);
    }
    highlighted_ = index;
    if (index < 0 || index >= int(resultRows_.size())) return;
    QAbstractButton* row = resultRows_[std::size_t(index)];
    row->setProperty("highlighted", true);
    row->style()->unpolish(row);
    row->style()->polish(row);
    scroll_->ensureWidgetVisible(row, 0, 8);
}

// With five rows and none highlighted, Down goes to 0 and Up to 4. From 4, Down gives 5, which is
// clamped back to 4: the ends do not wrap.
void GlobalSearchDialog::moveHighlight(int step) {
    if (resultRows_.empty()) return;
    const int last = int(resultRows_.size()) - 1;
    setHighlighted(highlighted_ < 0 ? (step > 0 ? 0 : last) : std::clamp(highlighted_ + step, 0, last));
}

// Returns true only when a row was clicked. A lone result opens on the first Enter without being
// highlighted; with no results nothing happens.
bool GlobalSearchDialog::openHighlighted() {
    int at = highlighted_;
    if (at < 0 && resultRows_.size() == 1) at = 0;
    if (at < 0 || at >= int(resultRows_.size())) {
        // Several results and none chosen yet: the first is offered, a second Enter opens it.
        moveHighlight(1);
        return false;
    }
    resultRows_[std::size_t(at)]->click();
    return true;
}

// Returning true keeps the key from the field and from further handling, even when Enter only
// moved the highlight. Other keys go on to the field, whose text change then rebuilds the list.
bool GlobalSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            moveHighlight(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openHighlighted();
            return true;
        }
    }
    return ModalOverlay::eventFilter(watched, event);
}

// The shell is read before accept(), so no member is needed once the dialog has closed. The zero
// timer waits for the event loop, which also lets the row's click handler finish, and having the
// shell as its context drops the action if the shell is destroyed first.
void GlobalSearchDialog::choose(std::function<void()> then) {
    QWidget* shell = shell_;
    accept();
    // After the dialog has gone, so what opens next sits over the shell.
    if (shell) QTimer::singleShot(0, shell, then);
    else then();
}
