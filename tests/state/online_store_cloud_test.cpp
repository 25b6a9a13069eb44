/*
 * Runs one online order through the cloud from both ends. The owner's device signs in, saves a
 * delivery charge and an item, and pushes its books; a second service that is not signed in then
 * loads the storefront by slug, builds an order from it and submits it. A copy of that order with
 * a lowered rate goes in the same way. The owner must receive both, find mismatches in the altered
 * one and turn the other into an invoice that takes the books out of stock.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/memory_preferences_store.h"
#include "services/cloud/cloud_test_support.h"
#include "services/cloud/supabase_sync_service.h"
#include "state/app_store.h"
#include "state/doubles/cloud_device.h"
#include "state/doubles/manual_timers.h"
#include "state/online_store_books.h"

namespace {
// The storefront owner's device: the real cloud client against the stand-in.
using Owner = CloudDevice;

// Folds a wait without result, a reported error and a storefront that does not exist into one
// nullopt, so the caller cannot tell them apart.
std::optional<PublicStorefront> fetch(SupabaseSyncService& service, const QString& slug) {
    Awaited<SyncResult<std::optional<PublicStorefront>>> front;
    service.fetchPublicStorefront(slug, front.callback());
    const auto result = front.wait();
    if (!result || !result->ok() || !result->value) return std::nullopt;
    return *result->value;
}

// The awaited value holds an error when there is one, so success means that the wait ended and the
// value inside is empty.
bool submit(SupabaseSyncService& service, const OnlineOrder& order, const PublicStorefront& front) {
    AwaitedDone placed;
    service.submitPublicOnlineOrder(order, front, placed.callback());
    const auto result = placed.wait();
    return result && !*result;
}
}  // namespace

TEST(CloudStorefront, PublishedStoreTakesAnAnonymousOrderThatConvertsOnlyAtThePublishedRate) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-live");
    Owner owner;
    AwaitedDone signedIn;
    owner->signInSupabase(a.email, a.password, signedIn.callback());
    // The first wait bounds the sign-in; the second reads the outcome and is reached only once
    // there is one.
    ASSERT_TRUE(signedIn.wait(20000) && !*signedIn.wait());
    // The test later waits for the orders without asking for a fetch, so the channel has to be
    // joined before any are submitted.
    ASSERT_TRUE(waitUntil([&] { return owner.cloud->isRealtimeJoined(); }));

    FirmProfile firm = *owner->activeFirm();
    firm.onlineStoreDeliveryCharge = 40;
    owner->saveFirm(firm);
    InventoryItem item;
    item.id = "it_gita";
    item.name = "Gita";
    item.category = "Books";
    item.salePrice = 100;
    item.gstRate = 18;
    item.currentStock = 10;
    owner->saveItem(item);
    AwaitedDone published;
    // The customer reads the storefront from the cloud, so the firm and item saved above must be
    // pushed first.
    owner->pushAllToSupabase(false, published.callback());
    ASSERT_TRUE(published.wait(20000) && !*published.wait());

    // A customer elsewhere, signed in to nothing.
    QTemporaryDir elsewhere;
    auto customer = cloudService(elsewhere, "customer");
    ASSERT_FALSE(customer->isSignedIn());
    const QString slug = owner.cloud->storeSlugFor(*owner->activeFirm());
    // Upper case and surrounding blanks check that the lookup tolerates a slug typed loosely.
    const auto front = fetch(*customer, "  " + slug.toUpper() + " ");
    ASSERT_TRUE(front) << "the published storefront loads by slug";
    ASSERT_EQ(front->items.size(), 1u);
    EXPECT_DOUBLE_EQ(front->deliveryCharge, 40);

    const OnlineOrder order = OnlineStoreBooks::liveOrder(*front, {{"it_gita", 2}}, {" Meera ", "98450", "MG Road"},
                                                          AppClock::now());
    // Two books at 100 are 200, 18% tax makes 236, and the delivery charge of 40 brings the order
    // to 276.
    EXPECT_NEAR(order.items[0].lineTotal, 236, 0.005);
    EXPECT_NEAR(order.grandTotal, 276, 0.005);
    EXPECT_EQ(order.status, "pending");
    ASSERT_TRUE(submit(*customer, order, *front));

    // A forged order at a rupee a book, inserted the same way.
    OnlineOrder forged = order;
    // A new id makes this a second order. The totals stay at 236 and 276 while the rate says 1,
    // and the submission still succeeds: it is the owner's check that must notice.
    forged.id = order.id + "_x";
    forged.items[0].rate = 1;
    ASSERT_TRUE(submit(*customer, forged, *front));

    // The owner runs on manual time, so whatever its timers hold back runs when the clock is moved
    // here.
    ManualTimerFactory::advance(owner.time, 700);
    ASSERT_TRUE(waitUntil([&] { return owner->onlineOrders().size() == 2; }, 15000));
    // Gives the check the owner's own item records to compare with, not those the order carries.
    const auto lookup = [&](const QString& id) { return owner->itemById(id); };
    const QString firmId = owner->activeFirm()->id;
    for (const auto& received : owner->onlineOrders()) {
        if (received->id == forged.id) {
            EXPECT_FALSE(OnlineStoreBooks::orderMismatches(*received, firmId, lookup).isEmpty());
            continue;
        }
        EXPECT_EQ(received->status, "pending");
        EXPECT_NEAR(received->grandTotal, 276, 0.005);
        ASSERT_TRUE(OnlineStoreBooks::orderMismatches(*received, firmId, lookup).isEmpty())
            << OnlineStoreBooks::orderMismatches(*received, firmId, lookup).join(" | ").toStdString();
        const auto invoice = owner->convertOnlineOrderToInvoice(*received);
        ASSERT_TRUE(invoice);
        EXPECT_NEAR(invoice->grandTotal, 276, 0.01);
        // 10 in stock less the 2 sold; the altered order was skipped, so it takes nothing,
        // whichever of the two comes first.
        EXPECT_DOUBLE_EQ(owner->itemById("it_gita")->currentStock, 8);
    }
}
