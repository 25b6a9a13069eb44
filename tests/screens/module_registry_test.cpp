/*
 * Holds the module registry to a fixed table of ids and labels. The first test walks registry and
 * table side by side, so a row's position is also its expected navigation index. The second builds
 * a view from every registry entry and decides by the entry's own factory whether a real screen or
 * the placeholder must appear.
 */
#include <gtest/gtest.h>

#include <memory>

#include "screen_test_store.h"
#include "screens/shell/module_registry.h"
#include "widgets/empty_state_view.h"

namespace {

struct ModuleCase {
    ModuleId id;
    const char* label;
};

const ModuleCase modules[] = {
    {ModuleId::Dashboard, "Dashboard"},     {ModuleId::Parties, "Parties"},
    {ModuleId::Items, "Inventory"},         {ModuleId::Sales, "Sales & Bills"},
    {ModuleId::Pos, "POS Terminal"},        {ModuleId::Purchases, "Purchase & Exp"},
    {ModuleId::CashBank, "Cash & Bank"},    {ModuleId::Reports, "Reports & GST"},
    {ModuleId::OnlineStore, "Online Store"}, {ModuleId::Settings, "Settings"},
};

TEST(ModuleRegistry, TenModulesInNavigationOrderEachWithAFactory) {
    const auto& entries = moduleEntries();
    // Must stop the test on a mismatch, because the loop runs to the registry's size and indexes
    // the table with the same i.
    ASSERT_EQ(entries.size(), std::size(modules));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(modules[i].label);
        EXPECT_EQ(entries[i].id, modules[i].id);
        EXPECT_EQ(navIndexOf(modules[i].id), int(i));
        EXPECT_EQ(moduleForNavIndex(int(i)), i <= 8 ? modules[i].id : ModuleId::Settings);
        EXPECT_EQ(entries[i].label, QString::fromUtf8(modules[i].label));
        // Compares addresses, so the lookup has to return a reference to the registry's own entry,
        // not to an equal copy.
        EXPECT_EQ(&moduleEntry(modules[i].id), &entries[i]);
        EXPECT_NE(entries[i].create, nullptr);
    }
}

// A module whose screen is not built yet keeps the placeholder; a built one shows its own view.
TEST(ModuleRegistry, AModuleWithoutAScreenShowsThePlaceholder) {
    auto store = loadedStore();
    QWidget parent;
    for (const auto& entry : moduleEntries()) {
        SCOPED_TRACE(entry.label.toStdString());
        // The factory is called directly just to learn whether it makes a screen; a null result
        // means the placeholder is expected below. With no parent given, the unique_ptr owns the
        // probe.
        std::unique_ptr<QWidget> own(entry.create(*store, nullptr));
        QWidget* view = createModuleView(entry.id, *store, &parent);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->parent(), &parent);
        EXPECT_EQ(view->property("moduleIndex").toInt(), navIndexOf(entry.id));
        auto* placeholder = qobject_cast<EmptyStateView*>(view);
        if (own) {
            EXPECT_NE(view->objectName(), QStringLiteral("moduleNotAvailable"));
        } else {
            ASSERT_NE(placeholder, nullptr);
            EXPECT_EQ(placeholder->objectName(), QStringLiteral("moduleNotAvailable"));
            EXPECT_EQ(placeholder->title(), entry.label);
        }
        // Deleting a child also takes it out of its parent, so views don't pile up and the
        // parent's destructor won't delete it again.
        delete view;
    }
}

}  // namespace
