// The editor reflows inside its window at every width from a small phone up: nothing is cut off
// or needs a sideways scroll, the party fields take the card's width at once, the title fits the
// bar as it is now, and the catalogue picker opens inside the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "screens/documents/create_document_screen.h"
#include "screens/documents/editor_test_backend.h"
#include "screens/documents/item_picker_dialog.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/fitted_label.h"

namespace {

// Handling one event can post another, such as a layout request after a resize, so several rounds
// are run. Deferred deletes are sent by hand because processEvents() alone can leave objects
// passed to deleteLater() alive.
void drain() {
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The long party, item and account names put pressure on the narrow widths; with short ones a
// layout that cuts real text could still pass.
void filled(FakeEditorBackend& store) {
    store.firm.enableTcsTds = true;
    store.firm.enableLoyaltyPoints = true;
    auto party = makeParty("p1", "Sunrise Educational Books and Stationers", "customer");
    party.loyaltyPoints = 40;
    store.partyList = {party};
    store.itemList = {makeItem("i1", "Classmate Long Book 172 pages, single line", 120),
                      makeItem("i2", "Gold pen", 1000, 28)};
    BankAccount account;
    account.id = "ba_1";
    account.accountName = "HDFC Current Account 0042";
    store.accountList = {account};
}

// Whether `w` and everything shown inside it lies within `area` (in `w`'s window) across.
QStringList outside(QWidget* root, QWidget* clip, const QString& where) {
    QStringList faults;
    // Both rectangles are mapped to the top-level window, so widgets at different depths can be
    // compared. Only left and right edges count, since content below the fold is reached by the
    // vertical scroll.
    const QRect room(clip->mapTo(root->window(), QPoint(0, 0)), clip->size());
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() == 0) continue;
        // Only widgets that show text or take input are measured, not plain containers. The last
        // two are matched by class name, which needs no header for them.
        if (!(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
              qobject_cast<QComboBox*>(w) || w->inherits("ProBadge") || w->inherits("StatusPill")))
            continue;
        const QRect r(w->mapTo(root->window(), QPoint(0, 0)), w->size());
        const QString name = QStringLiteral("%1 '%2' %3").arg(w->metaObject()->className(),
            qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
            : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text() : w->objectName(), where);
        // QRect::right() is the last pixel inside, so a widget that exactly fills the room passes.
        // With a room of 360 pixels starting at 0, the right edge is 359 and a widget reaching 360
        // is reported.
        if (r.left() < room.left() || r.right() > room.right())
            faults << name + QStringLiteral(" spans %1..%2 outside %3..%4").arg(r.left()).arg(r.right()).arg(room.left()).arg(room.right());
        // A text that does not wrap, elide or shrink must have the room it asks for.
        const bool shrinks = qobject_cast<ElidedLabel*>(w) || qobject_cast<FittedLabel*>(w) ||
                             (qobject_cast<QLabel*>(w) && qobject_cast<QLabel*>(w)->wordWrap());
        // One pixel of slack is allowed for rounding: a widget that needs 100 passes at 99 and is
        // reported at 98.
        if (!shrinks && w->width() + 1 < w->minimumSizeHint().width())
            faults << name + QStringLiteral(" is %1 wide but needs %2").arg(w->width()).arg(w->minimumSizeHint().width());
    }
    return faults;
}

class EditorWidths : public ::testing::TestWithParam<int> {};

TEST_P(EditorWidths, EverythingFitsInsideTheViewportWithoutASidewaysScroll) {
    const int width = GetParam();
    // The store is declared before the window, so it is destroyed after it and the backend
    // outlives the page built over it.
    FakeEditorBackend store;
    filled(store);
    QWidget window;
    // The theme is applied before the page is built, so the sizes measured below are those of the
    // styled widgets.
    AppTheme::applyTo(&window, AppTheme::light());
    window.resize(width, 900);
    window.show();
    auto* page = CreateDocumentScreen::open(&window, DocType::saleInvoice, store, std::nullopt, std::nullopt, {}, {});
    // These calls change the model directly, past the page's own inputs, so rebuild() must follow
    // before anything is measured.
    page->model().addCatalogItem(store.itemList[0]);
    page->model().addCatalogItem(store.itemList[1]);
    page->model().addCourierCharge();
    page->model().paidAmount = QStringLiteral("100");
    page->rebuild();
    drain();
    // The drain above comes first so that widgets awaiting deletion after the rebuild are gone
    // before the button is looked up by name. Without such a button the test goes on with the page
    // as it is.
    if (auto* toggle = page->findChild<QPushButton*>(QStringLiteral("transportToggle"))) toggle->click();
    drain();
    QTimer::singleShot(0, [] {});
    drain();

    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* form = scroll->widget();
    EXPECT_LE(form->width(), scroll->viewport()->width()) << "the form is wider than its viewport at " << width;
    QStringList wide;  // what holds the form wider than its viewport, to say where to look
    // A container with a layout is left out when one of its direct children is itself too wide, so
    // the message points at the innermost cause. The limit is 32 pixels under the viewport: for a
    // viewport of 360, a widget needing 329 is listed and one needing 328 is not.
    for (QWidget* w : form->findChildren<QWidget*>())
        if (w->isVisible() && w->minimumSizeHint().width() > scroll->viewport()->width() - 32 &&
            !(w->layout() && w->findChildren<QWidget*>().size() > 0 && [&] {
                for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                    if (c->isVisible() && c->minimumSizeHint().width() > scroll->viewport()->width() - 32) return true;
                return false;
            }()))
            wide << QStringLiteral("%1 %2 needs %3").arg(w->metaObject()->className(), w->objectName()).arg(w->minimumSizeHint().width());
    EXPECT_LE(form->minimumSizeHint().width(), scroll->viewport()->width()) << "at " << width << ": " << wide.join(", ").toStdString();
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    // A scroll bar can be hidden and still have a range, so the maximum is checked as well as the
    // visibility.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "at " << width;
    EXPECT_EQ(page->geometry(), window.rect());

    QStringList faults = outside(form, scroll->viewport(), QStringLiteral("in the form"));
    // Direct children are enough as starting points, because outside() walks down through all
    // their descendants. The child holding the form is passed over, as the form was already
    // measured against the viewport.
    for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isAncestorOf(form) && child != scroll)
            faults += outside(child, page, QStringLiteral("on the page"));
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->isVisible() && !form->isAncestorOf(w) && w->parentWidget() && !scroll->isAncestorOf(w) &&
            w->parentWidget() == page)
            faults += outside(w, page, QStringLiteral("in a bar"));
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << "at " << width << ":\n" << faults.join('\n').toStdString();

    // The party fields take the card's width from the first picture on a narrow page.
    auto* party = page->findChild<QComboBox*>(QStringLiteral("selectParty"));
    ASSERT_NE(party, nullptr);
    // The layout in force decides which bound applies. With full-width fields and a viewport of
    // 360 the party box must be at least 280 wide; otherwise it must stay under 300.
    if (page->layoutNow().fullWidthFields)
        EXPECT_GE(party->width(), scroll->viewport()->width() - 80) << "at " << width;
    else
        EXPECT_LT(party->width(), 300);

    // The title fits the bar as it is now, cut only when it must be.
    auto* title = page->findChild<ElidedLabel*>(QStringLiteral("editorTitle"));
    ASSERT_NE(title, nullptr);
    // fullText() is the title before any cut, so this checks the choice between the compact and
    // the long wording apart from whether it fits.
    EXPECT_EQ(title->fullText(), page->model().title(page->layoutNow().compactTitle));
    // A cut is accepted only when the whole text is really wider than the label, so a title
    // shortened with room to spare fails.
    if (title->isElided()) EXPECT_LT(title->width(), title->fontMetrics().horizontalAdvance(title->fullText()));
    else EXPECT_EQ(title->text(), title->fullText()) << "at " << width;

    // The picture is kept for viewing and nothing is asserted on it. The folder is made first
    // because save() does not create one.
    QDir().mkpath(QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery"));
    window.grab().save(QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery/editor_width_%1.png").arg(width));
    page->close();
}

// The width becomes the test's suffix, so a failure at 360 pixels is listed under a name ending in
// /360.
INSTANTIATE_TEST_SUITE_P(Widths, EditorWidths, ::testing::Values(360, 420, 600, 900, 1400),
                         [](const auto& info) { return std::to_string(info.param); });

// "New Sale Invoice" reads whole on a wide window; the title follows a resize, not the first width.
TEST(EditorTitle, FollowsTheBarAfterAResize) {
    FakeEditorBackend store;
    QWidget window;
    window.resize(800, 800);
    window.show();
    auto* page = CreateDocumentScreen::open(&window, DocType::saleInvoice, store, std::nullopt, std::nullopt, {}, {});
    drain();
    // The page is already built at 800 when the window widens, and no rebuild is called, so the
    // resize alone must bring the title up to date. The check below reads text(), not fullText(),
    // and so fails if the title is still cut.
    window.resize(1400, 800);
    drain();
    auto* title = page->findChild<ElidedLabel*>(QStringLiteral("editorTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("New Sale Invoice"));
    page->close();
}

// On a narrow window the picker opens inside it, its rows whole; on a wide one it keeps 720 by 580.
TEST(ItemPickerPlace, OpensInsideTheWindowAtEveryWidth) {
    FakeEditorBackend store;
    filled(store);
    for (const int width : {360, 420, 900, 1400}) {
        QWidget window;
        window.resize(width, 800);
        window.show();
        auto* page = CreateDocumentScreen::open(&window, DocType::saleInvoice, store, std::nullopt, std::nullopt, {}, {});
        drain();
        // placed starts as an invalid rectangle and is set only once a picker is found, so the
        // isValid() check below tells whether one opened. The window's area is in screen
        // coordinates because a dialog's frameGeometry() is too.
        QRect placed, inner, windowArea(window.mapToGlobal(QPoint(0, 0)), window.size());
        QStringList faults;
        // The callback is queued before the click, because a modal dialog running its own event
        // loop keeps click() from returning. It then runs inside that loop, takes the measurements
        // and closes the picker.
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<ItemPickerDialog*>(QApplication::activeModalWidget());
            if (!picker) return;
            drain();
            placed = picker->frameGeometry();
            inner = picker->geometry();
            auto* list = picker->findChild<QListWidget*>(QStringLiteral("pickerList"));
            for (auto* b : list->findChildren<QPushButton*>()) {
                // Mapped to the list's viewport, the right edge can be compared directly with the
                // viewport's width.
                const QRect r(b->mapTo(list->viewport(), QPoint(0, 0)), b->size());
                if (b->isVisible() && r.right() > list->viewport()->width())
                    faults << QStringLiteral("\"%1\" ends at %2 past %3").arg(b->text()).arg(r.right()).arg(list->viewport()->width());
            }
            // Rejecting lets the click return and picks no item.
            picker->reject();
        });
        auto* add = page->findChild<QPushButton*>(QStringLiteral("addCatalogItem"));
        ASSERT_NE(add, nullptr);
        add->click();
        drain();
        ASSERT_TRUE(placed.isValid()) << "at " << width;
        EXPECT_TRUE(windowArea.contains(placed)) << "at " << width << ": picker " << placed.x() << "," << placed.y() << " "
                                                 << placed.width() << "x" << placed.height();
        // The width is read from geometry(), which leaves out the window frame; the frame is
        // counted in the containment check above.
        if (width >= 900) EXPECT_EQ(inner.width(), 720);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        page->close();
    }
}

}  // namespace
