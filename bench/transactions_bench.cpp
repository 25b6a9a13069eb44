// Timings of the sales list on a large data set, as a user meets them: opening the list, typing a
// search letter by letter and changing tabs. Each step includes the screen's own update (the
// card, the empty page) and one painted frame.
//   build/bench/bench_transactions [documents] [firms]      (defaults: 100000 documents, 1 firm)
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench_support.h"
#include "data_generator.h"
#include "fonts/app_fonts.h"
#include "platform/memory_preferences_store.h"
#include "platform/one_shot_timer.h"
#include "screens/transactions/transaction_lists.h"
#include "screens/transactions/transactions_screen.h"
#include "state/app_store.h"
#include "state/offline_sync_service.h"
#include "state/snapshot.h"
#include "theme/app_theme.h"
#include "utils/clock.h"

using BenchSupport::bestOf;
using BenchSupport::millisOf;

namespace {
void report(const char* what, double ms) { BenchSupport::report(what, ms); }
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::ensureLoaded();
    AppTheme::apply(app, AppTheme::light());

    GeneratorSize size;
    size.firms = 1;
    if (argc > 1) size.documents = size.payments = std::atoi(argv[1]);
    if (argc > 2) size.firms = std::atoi(argv[2]);
    std::printf("data set: %d firms, %d documents, %d payments\n", size.firms, size.documents, size.payments);

    const auto held = BenchSupport::storeOver(generateDataSet(size), AppClock::now());
    AppStore& store = *held;
    // The firm's view of the documents is the store's, built once for every screen that asks.
    report("the store's documents() view, first call", millisOf([&] { (void)store.documents(); }));

    std::unique_ptr<TransactionsScreen> screen;
    QImage frame(QSize(1400, 860), QImage::Format_ARGB32_Premultiplied);
    auto paint = [&] {
        QPainter painter(&frame);
        screen->render(&painter);
    };
    // What the user waits for after each step: the posted updates run, then a frame is drawn.
    auto settleAndPaint = [&] {
        QCoreApplication::processEvents();
        paint();
    };

    report("open the sales list (build, show, first frame)", millisOf([&] {
               screen = std::make_unique<TransactionsScreen>(store, false);
               screen->resize(1400, 860);
               screen->show();
               settleAndPaint();
           }));
    std::printf("%-60s %10d\n", "  documents in the list", screen->lists().shownCount());
    // The first opening in a process also sets up the fonts and the style sheet's rules that
    // every later screen shares; coming back to the list is what the user meets from then on.
    report("leave the list", millisOf([&] { screen.reset(); }));
    report("open the sales list again", millisOf([&] {
               screen = std::make_unique<TransactionsScreen>(store, false);
               screen->resize(1400, 860);
               screen->show();
               settleAndPaint();
           }));
    report("paint the list again", millisOf(paint));
    // The user reads the list before typing; meanwhile the screen makes the search texts (a
    // timer after opening, run here at once).
    report("  made after opening: search texts and the payments read", millisOf([&] { screen->lists().prepareSearch(); }));

    const int rounds = argc > 3 ? std::atoi(argv[3]) : 1;  // more rounds for a profiler
    for (int round = 1; round < rounds; ++round) {
        for (int i = 1; i <= 11; ++i) {
            screen->setSearchText(QStringLiteral("customer 12").left(i));
            settleAndPaint();
        }
        screen->setSearchText(QString());
        screen->selectTab(TransactionTab::Recurring);
        settleAndPaint();
        screen->selectTab(TransactionTab::All);
        settleAndPaint();
    }
    const QString typed = QStringLiteral("customer 12");
    for (int i = 1; i <= typed.size(); ++i) {
        const QString text = typed.left(i);
        const double ms = millisOf([&] {
            screen->setSearchText(text);
            settleAndPaint();
        });
        const QByteArray label = "type the search \"" + text.toUtf8() + "\"";
        report(label.constData(), ms);
    }
    std::printf("%-60s %10d\n", "  documents found", screen->lists().shownCount());
    report("take a letter back (\"customer 1\")", millisOf([&] {
               screen->setSearchText(QStringLiteral("customer 1"));
               settleAndPaint();
           }));
    report("type \"cr note\" (the long label of credit notes)", millisOf([&] {
               screen->setSearchText(QStringLiteral("cr note"));
               settleAndPaint();
           }));
    report("clear the search", millisOf([&] {
               screen->setSearchText(QString());
               settleAndPaint();
           }));

    struct Step {
        const char* label;
        TransactionTab tab;
    };
    for (const Step& step : {Step{"change the tab to \"Sale Invoices\"", TransactionTab::SaleInvoices},
                             Step{"change the tab to \"Quotations\"", TransactionTab::Quotations},
                             Step{"change the tab to \"Recurring\"", TransactionTab::Recurring},
                             Step{"change the tab to \"Payment In\"", TransactionTab::PaymentIn},
                             Step{"change the tab back to \"All\"", TransactionTab::All}}) {
        report(step.label, millisOf([&] {
                   screen->selectTab(step.tab);
                   settleAndPaint();
               }));
        std::printf("%-60s %10d\n", "  rows shown", screen->lists().shownCount());
    }
    screen->setSearchText(QStringLiteral("customer 12"));
    settleAndPaint();
    report("change the tab with a search typed (\"Sale Invoices\")", millisOf([&] {
               screen->selectTab(TransactionTab::SaleInvoices);
               settleAndPaint();
           }));
    report("change the tab with a search typed (\"Payment In\")", millisOf([&] {
               screen->selectTab(TransactionTab::PaymentIn);
               settleAndPaint();
           }));
    return 0;
}
