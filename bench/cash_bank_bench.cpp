// The cash and bank module over the generated books: how long it takes to appear, to show its
// reconciliation list of every bank payment, and to follow a change.
//   build/bench/bench_cash_bank [documents]      (defaults: 100000 documents and payments, 5 firms)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabBar>

#include <cstdio>
#include <cstdlib>

#include "bench_support.h"
#include "data_generator.h"
#include "fonts/app_fonts.h"
#include "screens/cash_bank/cash_bank_backend.h"
#include "screens/cash_bank/cash_bank_cards.h"
#include "screens/cash_bank/cash_bank_model.h"
#include "screens/cash_bank/cash_bank_screen.h"
#include "theme/app_theme.h"
#include "utils/clock.h"

using BenchSupport::millisOf;

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, since that is when Qt picks its platform
    // plugin. A platform named in the environment is kept; otherwise the bench runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::ensureLoaded();
    AppTheme::apply(app, AppTheme::light());

    GeneratorSize size;
    // One argument sets both counts: 2000 gives 2000 documents and 2000 payments, while firms,
    // items and parties keep their defaults.
    if (argc > 1) size.documents = size.payments = std::atoi(argv[1]);
    std::printf("data set: %d firms, %d documents, %d payments\n", size.firms, size.documents, size.payments);
    // Declared before the backend and the screen, which refer to the store, so that it is
    // destroyed after them.
    const auto held = BenchSupport::storeOver(generateDataSet(size), AppClock::now());
    AppStore& store = *held;
    std::printf("%-60s %10zu\n", "  payments of the active firm", store.payments().size());

    {
        // What the module reads first, each list once: the firm's lists as the store hands them out,
        // what payments settled, and the balances.
        BenchSupport::report("  of which the firm's money lists, first read", millisOf([&] {
                                 (void)store.documents();
                                 (void)store.payments();
                                 (void)store.bankAccounts();
                                 (void)store.bankTransfers();
                                 (void)store.cashAdjustments();
                                 (void)store.loans();
                                 (void)store.cheques();
                             }));
        // Timed after the lists, so that their first read is not counted here a second time.
        BenchSupport::report("  of which what payments settled, first read", millisOf([&] { (void)store.allocations(); }));
        BenchSupport::report("  of which cash in hand and every bank balance, first read", millisOf([&] {
                                 double sum = store.cashInHand();
                                 for (const auto& a : store.bankAccounts()) sum += store.bankBalance(a->id);
                                 (void)sum;
                             }));
        // The model alone: the four lists' cards built from the store.
        AppStoreCashBankBackend backend(store);
        // The model is local to the lambda, so its destruction is part of the figure.
        BenchSupport::report("  of which the model (cards of the first page built)", millisOf([&] { CashBankModel model(backend); }));
        // The same work as the first read of the balances above, so the gap between the two
        // figures is what the first read costs extra.
        BenchSupport::report("  of which cash in hand and every bank balance, again", millisOf([&] {
                                 double sum = store.cashInHand();
                                 for (const auto& a : store.bankAccounts()) sum += store.bankBalance(a->id);
                                 (void)sum;
                             }));
    }
    std::unique_ptr<CashBankScreen> screen;
    // As large as the screen's first size, so the whole screen is drawn. After the later resize to
    // 900 the screen covers only the left part of the image.
    QImage frame(QSize(1280, 860), QImage::Format_ARGB32_Premultiplied);
    // Captures the screen pointer by reference, so it may be defined here but must not be called
    // until the screen has been built.
    auto paint = [&] {
        QPainter painter(&frame);
        screen->render(&painter);
    };
    // Built, laid out, shown and painted once: what a click on the module waits for.
    const double built = millisOf([&] {
        screen = std::make_unique<CashBankScreen>(store);
        screen->resize(1280, 860);
    });
    // Handling the posted events here charges polishing and layout to this figure and keeps them
    // out of the painting one.
    const double shown = millisOf([&] {
        screen->show();
        QCoreApplication::processEvents();
    });
    const double painted = millisOf(paint);
    // The total is the sum of the three steps timed above, not a separate run.
    BenchSupport::report("module appears (built, shown, painted)", built + shown + painted);
    BenchSupport::report("  of which built", built);
    BenchSupport::report("  of which shown (polished, laid out)", shown);
    BenchSupport::report("  of which painted", painted);
    // Nothing has changed since the last paint, so this is the cost of drawing alone.
    BenchSupport::report("repaint", millisOf(paint));
    // Index 3 is the fourth tab. Events are handled before painting, so that work posted by the
    // tab change is counted too.
    BenchSupport::report("reconciliation tab shown and painted", millisOf([&] {
                             screen->tabs()->setCurrentIndex(3);
                             QCoreApplication::processEvents();
                             paint();
                         }));
    // Read after the tab was painted once, so the counts show how much of the list that first
    // display needed.
    std::printf("%-60s %10d of %zu (%d made)\n", "  cards fetched",
                screen->reconciliationList()->model()->rowCount(), std::size_t(screen->reconciliationList()->cards()->total()),
                screen->reconciliationList()->cards()->madeCount());
    // The change is made on the store and not on the screen, so the figure holds the store's own
    // work as well as the screen's.
    BenchSupport::report("a change elsewhere (theme) followed and painted", millisOf([&] {
                             store.toggleThemeMode();
                             QCoreApplication::processEvents();
                             paint();
                         }));
    // Fetched before the timing starts, so that finding the row is not counted.
    const auto first = screen->reconciliationList()->cards()->row(0).id;
    BenchSupport::report("a payment ticked reconciled, followed and painted", millisOf([&] {
                             store.togglePaymentReconciled(first);
                             QCoreApplication::processEvents();
                             paint();
                         }));
    // Only the width changes, from 1280 to 900; the height stays at 860.
    BenchSupport::report("the window resized, cards measured again", millisOf([&] {
                             screen->resize(900, 860);
                             QCoreApplication::processEvents();
                             paint();
                         }));
    return 0;
}
