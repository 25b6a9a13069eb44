/*
 * Runs the reports over one fixed set of books and compares the tables with figures worked out by
 * hand. A RowsCase names a report and a period; the test finds the report in ReportCatalog, runs
 * it on a fresh fixture and hands the table to expectTable. Tables that several reports share are
 * held in constants. Further tests compare balances with the store, feed single bills to the
 * bill-wise profit report and check the date texts. The table cases share the same books, so
 * changing one fixture document can shift the figures of many reports.
 */
#include <gtest/gtest.h>

#include "report_expectations.h"
#include "report_fixture.h"
#include "state/reports/gst_reports.h"
#include "state/reports/money_reports.h"
#include "state/reports/party_stock_reports.h"
#include "state/reports/report_catalog.h"
#include "state/reports/report_cells.h"

using namespace report_fixture;

namespace {
// One report run and the table expected back. The expected value lists title, subtitle, summary
// cards, headers and rows, in that order.
struct RowsCase {
    // Used in the test name, so it holds letters and digits only and must differ from the others
    // in its group; reportName is the catalog title and may hold spaces and signs.
    const char* name;
    const char* reportName;
    const char* period;
    Expected expected;
};

class ReportRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ReportRows, MatchTheHandWorkedTable) {
    const auto& c = GetParam();
    Books fixture;
    // The title used for the lookup need not be the heading shown: "Profit & Loss" gives a table
    // headed "Profit & Loss Statement".
    const auto* report = ReportCatalog::byTitle(c.reportName);
    // Stops the test on an unknown title, since the next step dereferences the pointer.
    ASSERT_NE(report, nullptr);
    const auto t = ReportCatalog::run(*report, fixture.books(), queryOf(c.reportName, c.period, now()));
    expectTable(t, c.expected);
}

// Shared by the Balance Sheet and Trial Balance cases, which expect the same table under different
// titles.
const QStringList balanceSheetHeaders = {"Account Head", "Category", "Balance"};
// Equity is the balancing figure: assets of 80.00 + 45,680.00 + 1,323.35 + 8,529.00 make
// 55,612.35, and taking off liabilities of 1,700.40 + 80,000.00 = 81,700.40 leaves -26,088.05. The
// receivable, payable and inventory lines equal the totals of the party and stock tables below, so
// a change there has to be carried over here.
const std::vector<QStringList> balanceSheetRows = {
    {"Cash in Hand", "Current Asset", "₹80.00"},
    {"Bank Balances", "Current Asset", "₹45,680.00"},
    {"Accounts Receivable", "Current Asset", "₹1,323.35"},
    {"Closing Book Inventory", "Current Asset", "₹8,529.00"},
    {"Accounts Payable", "Current Liability", "₹1,700.40"},
    {"Loans Outstanding", "Long-Term Liability", "₹80,000.00"},
    {"Net Capital / Equity", "Equity", "-₹26,088.05"}};
const QStringList balanceSheetCards = {"Total Assets: ₹55,612.35", "Total Liabilities: ₹81,700.40",
                                       "Owner Equity: -₹26,088.05"};

const QStringList partyHeaders = {"Party Name", "Group", "State", "Phone", "Balance", "Status"};
// Balances appear without a sign, and the status tells the direction. A balance of 0.01 already
// counts as settled. A missing group, state or phone gives an empty cell.
const std::vector<QStringList> partyRows = {
    {"Asha Traders", "Retail", "Maharashtra", "9800000001", "₹1,200.00", "To Receive"},
    {"Bina Stores", "", "Karnataka", "9800000002", "₹123.34", "To Receive"},
    {"Chetan Paper Mills", "", "Maharashtra", "", "₹1,450.00", "To Pay"},
    {"Dev Prints", "", "", "", "₹0.01", "Settled"},
    {"Esha Inks", "", "", "", "₹250.40", "To Pay"}};
const QStringList partyCards = {"To Receive: ₹1,323.35", "To Pay: ₹1,700.40"};

const QStringList stockHeaders = {"Code", "Item Name", "Category", "Stock", "MRP", "Cost", "Value"};
// The plain case, where value is stock times the cost shown: 40 × 200 = 8,000.00.
const QStringList novel = {"BK-1", "Novel", "Books", "40 PCS", "₹300", "₹200", "₹8,000.00"};
// Value is not stock times the shown cost here: 5 × 118 would be 590, while 500.00 means 100
// apiece. The blanks around the category are kept in this list, yet the category summary counts
// the item under Books.
const QStringList atlas = {"BK-2", "Atlas", " Books ", "5 PCS", "₹150", "₹118", "₹500.00"};
// The value again has a basis other than the shown cost: 29.00 for two pieces is 14.50 each,
// against 10. The empty category stays empty here and becomes General in the category summary.
const QStringList pen = {"ST-1", "Pen", "", "2 PCS", "₹20", "₹10", "₹29.00"};
// A service keeps its row in the stock list, with a quantity and a value of zero.
const QStringList binding = {"SV-1", "Binding", "Services", "0 JOB", "₹100", "₹0", "₹0.00"};
// Negative stock is shown as it is but is worth 0.00, not -60.00, so it does not lower the total
// valuation. Its quantity still counts in the category summary, where Books has 40 + 5 - 3 = 42.
const QStringList damaged = {"BK-9", "Damaged Lot", "Books", "-3 PCS", "₹50", "₹20", "₹0.00"};
// The sum of the five values, 8,000.00 + 500.00 + 29.00 and two zeros. The same figure is the
// closing stock in the Profit & Loss and Balance Sheet cases.
const QStringList valuation = {"Total Valuation: ₹8,529.00"};

INSTANTIATE_TEST_SUITE_P(
    Transactions, ReportRows,
    ::testing::Values(
        RowsCase{"PurchaseRegisterAllTime", "Purchase Report", "All Time",
                 {"Purchase Report", "3 bills • All Time", {"Net Purchases: ₹11,790.00"},
                  {"Date", "Bill No", "Supplier", "Taxable", "Tax", "Total", "Paid"},
                  {{"10/04/26", "PB-002", "Unregistered Supplier", "₹2,000.00", "₹360.00", "₹2,340.00", "₹2,340.00"},
                   {"08/04/26", "DN-001", "Chetan Paper Mills", "₹1,000.00", "₹50.00", "₹1,050.00", "₹0.00"},
                   {"10/03/26", "PB-001", "Chetan Paper Mills", "₹10,000.00", "₹500.00", "₹10,500.00", "₹5,000.00"}}}},
        RowsCase{"PurchaseRegisterThisMonth", "Purchase Report", "This Month",
                 {"Purchase Report", "2 bills • This Month", {"Net Purchases: ₹1,290.00"},
                  {"Date", "Bill No", "Supplier", "Taxable", "Tax", "Total", "Paid"},
                  {{"10/04/26", "PB-002", "Unregistered Supplier", "₹2,000.00", "₹360.00", "₹2,340.00", "₹2,340.00"},
                   {"08/04/26", "DN-001", "Chetan Paper Mills", "₹1,000.00", "₹50.00", "₹1,050.00", "₹0.00"}}}},
        RowsCase{"ProfitAndLossAllTime", "Profit & Loss", "All Time",
                 {"Profit & Loss Statement", "All Time • Lotus Books",
                  {"Gross Profit: ₹1,502.50", "Net Profit: -₹8,937.50", "Closing Stock: ₹8,529.00"},
                  {"Particulars", "Amount"},
                  {{"Sale Revenue (Taxable)", "₹10,180.00"},
                   {"Less: Sale Returns", "-₹1,000.00"},
                   {"Less: Cost of Goods Sold (COGS)", "-₹7,677.50"},
                   {"Gross Profit", "₹1,502.50"},
                   {"Less: Operating Expenses", "-₹10,440.00"},
                   {"Net Profit / (Loss)", "-₹8,937.50"},
                   {"Closing Book Inventory Value", "₹8,529.00"}}}},
        // Today holds one POS bill and a future invoice: no returns and no expenses, shown as
        // zero amounts, never as "-₹0.00".
        RowsCase{"ProfitAndLossToday", "Profit & Loss", "Today",
                 {"Profit & Loss Statement", "Today • Lotus Books",
                  {"Gross Profit: ₹0.00", "Net Profit: ₹0.00", "Closing Stock: ₹8,529.00"},
                  {"Particulars", "Amount"},
                  {{"Sale Revenue (Taxable)", "₹1,000.00"},
                   {"Less: Sale Returns", "₹0.00"},
                   {"Less: Cost of Goods Sold (COGS)", "-₹1,000.00"},
                   {"Gross Profit", "₹0.00"},
                   {"Less: Operating Expenses", "₹0.00"},
                   {"Net Profit / (Loss)", "₹0.00"},
                   {"Closing Book Inventory Value", "₹8,529.00"}}}},
        RowsCase{"BillWiseProfitAllTime", "Bill-Wise Profit", "All Time",
                 {"Bill-Wise Profit & Margin", "7 sales bills", {"Total Profit: ₹2,502.50"},
                  {"Date", "Invoice", "Party", "Sale Value", "Est. Cost", "Profit", "Margin %"},
                  {{"27/04/26", "INV-006", "Dev Prints", "₹0.00", "₹200.00", "-₹200.00", "0.0%"},
                   {"20/04/26", "POS-002", "Bina Stores", "₹1,000.00", "₹800.00", "₹200.00", "20.0%"},
                   {"19/04/26", "INV-005", "Asha Traders", "₹200.00", "₹100.00", "₹100.00", "50.0%"},
                   {"02/04/26", "INV-004", "Asha Traders", "₹5,000.00", "₹4,000.00", "₹1,000.00", "20.0%"},
                   {"21/03/26", "INV-003", "Bina Stores", "₹380.00", "₹177.50", "₹202.50", "53.3%"},
                   {"21/03/26", "POS-001", "Walk-in Reader", "₹600.00", "₹400.00", "₹200.00", "33.3%"},
                   {"05/03/26", "INV-001", "Asha Traders", "₹3,000.00", "₹2,000.00", "₹1,000.00", "33.3%"}}}},
        RowsCase{"CashFlowAllTime", "Cash Flow", "All Time",
                 {"Cash Flow Statement", "Lotus Books", {"Cash in Hand: ₹80.00", "Bank Balance: ₹45,680.00"},
                  {"Cash Flow Component", "Amount"},
                  {{"Cash Counter Balance", "₹80.00"},
                   {"Total Bank Balances", "₹45,680.00"},
                   {"Receipts Recorded (Payment In)", "₹1,800.00"},
                   {"Outflows (Payment Out + Expenses)", "₹13,440.00"},
                   {"Total Liquid Funds", "₹45,760.00"}}}},
        // Balances stay current; only receipts and outflows follow the period.
        RowsCase{"CashFlowThisMonth", "Cash Flow", "This Month",
                 {"Cash Flow Statement", "Lotus Books", {"Cash in Hand: ₹80.00", "Bank Balance: ₹45,680.00"},
                  {"Cash Flow Component", "Amount"},
                  {{"Cash Counter Balance", "₹80.00"},
                   {"Total Bank Balances", "₹45,680.00"},
                   {"Receipts Recorded (Payment In)", "₹1,300.00"},
                   {"Outflows (Payment Out + Expenses)", "₹4,000.00"},
                   {"Total Liquid Funds", "₹45,760.00"}}}},
        RowsCase{"BalanceSheet", "Balance Sheet", "Today",
                 {"Balance Sheet", "Lotus Books", balanceSheetCards, balanceSheetHeaders, balanceSheetRows}},
        RowsCase{"TrialBalanceChangesOnlyTheHeading", "Trial Balance", "All Time",
                 {"Trial Balance", "Lotus Books", balanceSheetCards, balanceSheetHeaders, balanceSheetRows}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Gst, ReportRows,
    ::testing::Values(
        RowsCase{"Gstr1AllTime", "GSTR-1 (Sales)", "All Time",
                 {"GSTR-1 Outward Supplies Return", "GSTIN: 27LOTUS1234A1Z5 • Official JSON Export Ready",
                  {"Taxable: ₹11,180.00", "CGST: ₹270.00", "SGST: ₹270.00", "IGST: ₹39.15"},
                  {"Inv No", "Date", "Party", "Party GSTIN", "POS", "Taxable", "CGST", "SGST", "IGST"},
                  {{"INV-006", "27/04/26", "Dev Prints", "URP / B2C", "27-Maharashtra", "₹0.00", "₹0.00", "₹0.00", "₹0.00"},
                   {"POS-002", "20/04/26", "Bina Stores", "URP / B2C", "27-Maharashtra", "₹1,000.00", "₹25.00", "₹25.00", "₹0.00"},
                   {"INV-005", "19/04/26", "Asha Traders", "27ASHAX1234A1Z1", "27-Maharashtra", "₹200.00", "₹5.00", "₹5.00", "₹0.00"},
                   {"CN-001", "05/04/26", "Asha Traders", "27ASHAX1234A1Z1", "27-Maharashtra", "₹1,000.00", "₹25.00", "₹25.00", "₹0.00"},
                   {"INV-004", "02/04/26", "Asha Traders", "27ASHAX1234A1Z1", "27-Maharashtra", "₹5,000.00", "₹125.00", "₹125.00", "₹0.00"},
                   {"INV-003", "21/03/26", "Bina Stores", "URP / B2C", "29-Karnataka", "₹380.00", "₹0.00", "₹0.00", "₹39.15"},
                   {"POS-001", "21/03/26", "Walk-in Reader", "URP / B2C", "27-Maharashtra", "₹600.00", "₹15.00", "₹15.00", "₹0.00"},
                   {"INV-001", "05/03/26", "Asha Traders", "27ASHAX1234A1Z1", "27-Maharashtra", "₹3,000.00", "₹75.00", "₹75.00", "₹0.00"}}}},
        RowsCase{"Gstr2AllTime", "GSTR-2 (Purchases / ITC)", "All Time",
                 {"GSTR-2 / Eligible Input Tax Credit (ITC)", "2 inward bills",
                  {"Inward Taxable: ₹12,000.00", "Total ITC: ₹860.00"},
                  {"Bill No", "Date", "Supplier", "GSTIN", "Taxable", "ITC Tax"},
                  {{"PB-002", "10/04/26", "Unregistered Supplier", "URP", "₹2,000.00", "₹360.00"},
                   {"PB-001", "10/03/26", "Chetan Paper Mills", "27CHETN1234A1Z2", "₹10,000.00", "₹500.00"}}}},
        // Input tax above output tax: nothing payable, not a negative amount.
        RowsCase{"Gstr3bAllTime", "GSTR-3B Summary", "All Time",
                 {"GSTR-3B Consolidated Summary", "GST output & input tax summary by HSN/SAC code",
                  {"Output Tax: ₹529.15", "Eligible ITC: ₹2,300.00", "Net Tax Payable: ₹0.00"},
                  {"Table / Section", "Taxable Value", "Total GST"},
                  {{"3.1 Outward Taxable / Exempt Supplies", "₹10,180.00", "₹529.15"},
                   {"4. Eligible Input Tax Credit (ITC)", "₹21,000.00", "₹2,300.00"}}}},
        RowsCase{"Gstr3bToday", "GSTR-3B Summary", "Today",
                 {"GSTR-3B Consolidated Summary", "GST output & input tax summary by HSN/SAC code",
                  {"Output Tax: ₹50.00", "Eligible ITC: ₹0.00", "Net Tax Payable: ₹50.00"},
                  {"Table / Section", "Taxable Value", "Total GST"},
                  {{"3.1 Outward Taxable / Exempt Supplies", "₹1,000.00", "₹50.00"},
                   {"4. Eligible Input Tax Credit (ITC)", "₹0.00", "₹0.00"}}}},
        // An empty code counts under 4901; a code with a trailing blank is a code of its own.
        RowsCase{"HsnAllTime", "HSN-Wise Sales", "All Time",
                 {"HSN-Wise Summary of Outward Supplies", "Taxable value & GST breakdown by HSN/SAC code",
                  {"HSN Codes: 3"},
                  {"HSN / SAC", "Total Qty", "Taxable Value", "Total Tax"},
                  {{"4901", "41", "₹9,880.00", "₹501.15"}, {"9608", "10", "₹200.00", "₹10.00"},
                   {"9988 ", "1", "₹100.00", "₹18.00"}}}},
        RowsCase{"IrnRegister", "E-Invoice IRN Register", "All Time",
                 {"E-Invoice IRN Register", "1 compliance records", {"Total Documents: 1"},
                  {"Doc No", "Date", "Party", "Reference / IRN / EWB", "Grand Total"},
                  {{"INV-004", "02/04/26", "Asha Traders", "112233445566778", "₹5,250.00"}}}},
        RowsCase{"EWayBillRegister", "E-Way Bill Register", "All Time",
                 {"E-Way Bill Register", "1 compliance records", {"Total Documents: 1"},
                  {"Doc No", "Date", "Party", "Reference / IRN / EWB", "Grand Total"},
                  {{"INV-003", "21/03/26", "Bina Stores", "311122223333", "₹423.34"}}}},
        RowsCase{"EWayBillRegisterToday", "E-Way Bill Register", "Today",
                 {"E-Way Bill Register", "0 compliance records", {"Total Documents: 0"},
                  {"Doc No", "Date", "Party", "Reference / IRN / EWB", "Grand Total"}, {}}},
        RowsCase{"TcsTdsAllTime", "TCS / TDS Summary", "All Time",
                 {"TCS / TDS Summary", "2 documents with TCS/TDS", {"Total TCS: ₹4.19", "Total TDS: ₹20.00"},
                  {"Doc No", "Party", "Taxable", "TCS", "TDS"},
                  {{"PB-002", "Unregistered Supplier", "₹2,000.00", "₹0.00", "₹20.00"},
                   {"INV-003", "Bina Stores", "₹380.00", "₹4.19", "₹0.00"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Party-wise profit gives each listed party a row, with zeros where there are no sales. The bill
// of Walk-in Reader, who is not in the party list, falls in no row, so the invoices add up to 6
// against 7 sales bills. Sales Total includes tax while profit does not: Bina Stores has 423.34 +
// 1,050.00 = 1,473.34 and 202.50 + 200.00 = 402.50. Payment modes are not sorted by amount. The
// discount total takes in a quotation: 40 + 1,000 + 20 = 1,060.
INSTANTIATE_TEST_SUITE_P(
    PartiesAndStock, ReportRows,
    ::testing::Values(
        RowsCase{"AllPartiesBalance", "All Parties Balance", "Today",
                 {"All Parties Balance", "5 parties", partyCards, partyHeaders, partyRows}},
        RowsCase{"ReceivableAgeingListsEveryParty", "Receivable Ageing", "This Month",
                 {"Receivable Ageing", "5 parties", partyCards, partyHeaders, partyRows}},
        RowsCase{"PartyWiseProfitAllTime", "Party-Wise Profit & Loss", "All Time",
                 {"Party-Wise Sales & Profit", "5 parties", {"Total Profit: -₹6,697.50"},
                  {"Party Name", "Invoices", "Sales Total", "Est. Profit"},
                  {{"Asha Traders", "3", "₹8,610.00", "₹2,100.00"},
                   {"Bina Stores", "2", "₹1,473.34", "₹402.50"},
                   {"Chetan Paper Mills", "0", "₹0.00", "₹0.00"},
                   {"Dev Prints", "1", "₹0.00", "-₹200.00"},
                   {"Esha Inks", "0", "₹0.00", "₹0.00"}}}},
        RowsCase{"PartyWiseProfitToday", "Party-Wise Profit & Loss", "Today",
                 {"Party-Wise Sales & Profit", "5 parties", {"Total Profit: ₹0.00"},
                  {"Party Name", "Invoices", "Sales Total", "Est. Profit"},
                  {{"Asha Traders", "0", "₹0.00", "₹0.00"},
                   {"Bina Stores", "1", "₹1,050.00", "₹200.00"},
                   {"Chetan Paper Mills", "0", "₹0.00", "₹0.00"},
                   {"Dev Prints", "1", "₹0.00", "-₹200.00"},
                   {"Esha Inks", "0", "₹0.00", "₹0.00"}}}},
        RowsCase{"StockValuation", "Stock Valuation Summary", "Today",
                 {"Stock Valuation Summary", "5 items", valuation, stockHeaders, {novel, atlas, pen, binding, damaged}}},
        RowsCase{"ItemWiseProfitShowsTheStockList", "Item-Wise Profit & Loss", "All Time",
                 {"Item-Wise Profit & Loss", "5 items", valuation, stockHeaders, {novel, atlas, pen, binding, damaged}}},
        RowsCase{"GodownStockShowsTheStockList", "Godown / Rack Stock", "All Time",
                 {"Godown / Rack Stock", "5 items", valuation, stockHeaders, {novel, atlas, pen, binding, damaged}}},
        // At the alert level counts as low; a service never does; the card values every item.
        RowsCase{"LowStock", "Low Stock Summary", "All Time",
                 {"Low Stock Summary", "3 items", valuation, stockHeaders, {atlas, pen, damaged}}},
        RowsCase{"CategoryWise", "Category-Wise Stock Summary", "All Time",
                 {"Lotus Books — Category-Wise Stock Summary", "5 total items across 3 categories", valuation,
                  {"Category", "Items Count", "Total Qty", "Stock Value (Cost)"},
                  {{"Books", "3", "42", "₹8,500.00"}, {"General", "1", "2", "₹29.00"}, {"Services", "1", "0", "₹0.00"}}}},
        RowsCase{"ExpenseRegisterAllTime", "Expense Report", "All Time",
                 {"Expense Report", "2 expense entries", {"Total Expense: ₹10,440.00"},
                  {"Date", "Ref No", "Category", "Vendor", "Total"},
                  {{"12/04/26", "EXP-002", "Electricity", "Power Co", "₹1,000.00"},
                   {"15/03/26", "EXP-001", "Rent", "Landlord", "₹9,440.00"}}}},
        // Sales, purchases and expenses paid in cash meet in one row; a split bill counts under "Split".
        RowsCase{"PaymentModesAllTime", "Payment Mode Breakdown", "All Time",
                 {"Payment Mode Breakdown", "Collections by payment channel", {},
                  {"Payment Mode", "Total Amount"},
                  {{"Split", "₹1,050.00"}, {"Cash", "₹15,140.00"}, {"UPI", "₹3,630.00"}, {"Bank Transfer", "₹5,000.00"}}}},
        RowsCase{"DiscountsAllTime", "Discount Report", "All Time",
                 {"Discount Report", "Bill & line-level discounts", {"Total Discount: ₹1,060.00"},
                  {"Doc No", "Party", "Subtotal", "Discount", "Grand Total"},
                  {{"QT-001", "Bina Stores", "₹840.00", "₹40.00", "₹800.00"},
                   {"INV-004", "Asha Traders", "₹6,000.00", "₹1,000.00", "₹5,250.00"},
                   {"INV-003", "Bina Stores", "₹400.00", "₹20.00", "₹423.34"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hand-worked party balances rest on the store's own figures: the report must agree with them.
TEST(ReportRows, PartyAndBalanceFiguresAgreeWithTheStore) {
    Books fixture;
    // These compare within a few units in the last place, because sums of decimal amounts do not
    // come out exact in binary floating point.
    EXPECT_DOUBLE_EQ(fixture.store->totalReceivable(), 1323.35);
    EXPECT_DOUBLE_EQ(fixture.store->totalPayable(), 1700.40);
    // The cash and bank figures here are the ones the Cash Flow and Balance Sheet cases show, so a
    // change in the fixture has to reach all three places.
    EXPECT_DOUBLE_EQ(fixture.store->cashInHand(), 80);
    EXPECT_DOUBLE_EQ(fixture.store->totalBankBalance(), 45680);
    // The store signs a balance owed to a party as negative; the party table shows the same one as
    // ₹1,450.00 with the status To Pay.
    EXPECT_DOUBLE_EQ(fixture.store->partyBalance("p_chetan"), -1450);
}
}  // namespace

namespace {
// One bill, given by its sale value and cost, with the profit and margin texts it must produce.
struct MarginCase {
    const char* name;
    double taxable, cost;
    const char* profit;
    const char* margin;
};
class BillWiseMargin : public ::testing::TestWithParam<MarginCase> {};

// Calls the report directly, not through the catalog, on books that hold a single bill, so the one
// row depends on the case alone.
TEST_P(BillWiseMargin, HasOneDecimalAndItsSign) {
    const auto& c = GetParam();
    Books fixture;
    auto books = fixture.books();
    // The quantity is 1 and the taxes are zero, so the taxable value is also the total, and the
    // cost of the line is the cost of the whole bill.
    auto bill = makeDoc({"d_m", "firm_1", DocType::saleInvoice, "INV-M", now(), "", "Walk-in Reader", c.taxable, 0, 0, 0,
                         c.taxable, 0, "Credit"},
                        {{"Novel", "4901", 1, c.taxable, c.taxable, 0, 0, 0, c.cost}});
    // Replaces the fixture's documents in the local books. The view is built from a shared pointer
    // to a constant list of shared, constant records, hence the nested wrapping.
    books.documents = RecordView<BusinessDocument>(std::make_shared<const std::vector<RecordPtr<BusinessDocument>>>(
        std::vector<RecordPtr<BusinessDocument>>{std::make_shared<const BusinessDocument>(bill)}));
    const auto t = MoneyReports::billWiseProfit(books, queryOf("Bill-Wise Profit", "All Time", now()));
    // Must stop the test on failure, because indexing rows[0] in an empty table would be
    // undefined.
    ASSERT_EQ(t.rows.size(), 1u);
    // Columns 5 and 6 are Profit and Margin %, counted from zero in the header order of the
    // Bill-Wise Profit table; moving a column there means changing these indexes.
    EXPECT_EQ(t.rows[0][5].text.toStdString(), c.profit);
    EXPECT_EQ(t.rows[0][6].text.toStdString(), c.margin);
}

// Margin is profit over sale value: (1,000 - 876.55) / 1,000 is 12.345%, shown as 12.3%, and -100
// / 500 is -20.0%. A sale value of zero leaves nothing to divide by, so 0.0% is expected while the
// loss of 50 still shows. The last case gives 0.5 / 1,000 = 0.05%, which must become 0.1% and not
// 0.0%.
INSTANTIATE_TEST_SUITE_P(Reports, BillWiseMargin,
                         ::testing::Values(MarginCase{"RoundsToOneDecimal", 1000, 876.55, "₹123.45", "12.3%"},
                                           MarginCase{"LossIsNegative", 500, 600, "-₹100.00", "-20.0%"},
                                           MarginCase{"NoSaleValueIsZero", 0, 50, "-₹50.00", "0.0%"},
                                           MarginCase{"HalfRoundsAway", 1000, 999.5, "₹0.50", "0.1%"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Listed newest first, documents of one day share a text; the next day, just after midnight, has its own.
TEST(DateCells, OneTextPerDayAcrossMidnight) {
    // One object serves all the calls, so a text wrongly kept from an earlier call would show up
    // as a wrong date in a later one. The order of the calls is therefore part of the test.
    ReportCells::DateCells dates;
    EXPECT_EQ(dates(DateTime::local(2026, 4, 20, 0, 0)).text, "20/04/26");
    // The last second of the day just seen must still give that day's text.
    EXPECT_EQ(dates(DateTime::local(2026, 4, 20, 23, 59, 59)).text, "20/04/26");
    // One second before the start of the 20th, which tests the lower edge of the day.
    EXPECT_EQ(dates(DateTime::local(2026, 4, 19, 23, 59, 59)).text, "19/04/26");
    // Jumps forward past the 20th to the first moment of the 21st, so the result may not rely on
    // dates that only go back.
    EXPECT_EQ(dates(DateTime::local(2026, 4, 21, 0, 0)).text, "21/04/26");
    // A moment held in UTC shows its own calendar day, as the formatter does.
    const auto utc = DateTime::utc(2026, 4, 20, 20, 0);
    EXPECT_EQ(dates(utc).text, AppFormatters::shortDate(utc));
    // At UTC+5:30 the UTC moment above is 01:30 on 21 April local time, the same local day as this
    // one, yet the two need different texts. A day remembered from the UTC call must not be reused
    // here.
    EXPECT_EQ(dates(DateTime::local(2026, 4, 21, 1, 0)).text, "21/04/26");
}
}  // namespace
