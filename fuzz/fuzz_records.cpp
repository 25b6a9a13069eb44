// Each record reader takes any JSON value: it reads it or throws, never crashes.
#include <cstdint>
#include <exception>
#include <string_view>

#include "models/app_settings.h"
#include "models/banking.h"
#include "models/business_document.h"
#include "models/firm_profile.h"
#include "models/godown.h"
#include "models/inventory_item.h"
#include "models/online_order.h"
#include "models/party.h"
#include "models/payment_record.h"
#include "models/staff_member.h"
#include "models/stock_adjustment.h"
#include "utils/json_io.h"

namespace {
// Works for a type T with a static fromJson and a toJson. The text written is thrown away: the run
// only shows that the writer, too, copes with whatever odd values the reader let through.
template <class T>
void readAndWrite(const Json& j) {
    // The catch is inside each call, so a record that refuses the object doesn't keep the later
    // ones from trying it. Something thrown that is not a std::exception still ends the run.
    try {
        const T record = T::fromJson(j);
        JsonIo::dump(record.toJson());
    } catch (const std::exception&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = JsonIo::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // Arrays, numbers and bare strings stop here, as does text that doesn't parse.
    if (!parsed || !parsed->is_object()) return 0;
    const Json& j = *parsed;
    readAndWrite<AppSettings>(j);
    readAndWrite<BankAccount>(j);
    readAndWrite<BankTransfer>(j);
    readAndWrite<CashAdjustment>(j);
    readAndWrite<ChequeRecord>(j);
    readAndWrite<LoanAccount>(j);
    readAndWrite<BusinessDocument>(j);
    readAndWrite<FirmProfile>(j);
    readAndWrite<Godown>(j);
    readAndWrite<InventoryItem>(j);
    readAndWrite<OnlineOrder>(j);
    readAndWrite<Party>(j);
    readAndWrite<PaymentRecord>(j);
    readAndWrite<StaffMember>(j);
    readAndWrite<StockAdjustment>(j);
    return 0;
}
