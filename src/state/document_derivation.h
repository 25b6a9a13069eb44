#pragma once
#include <QString>

#include "models/business_document.h"
#include "models/firm_profile.h"
#include "models/online_order.h"
#include "utils/date_time.h"

// New documents made from stored ones: conversions, recurring copies and invoices of online
// orders, with what each keeps of its source and what belongs to the source alone.
namespace DocumentDerivation {

// Already turned into another document: such a source is never converted a second time.
bool wasConverted(const BusinessDocument& document);
bool wasConverted(const OnlineOrder& order);

// The new document of another kind. It keeps the link to its source (an invoice made from a
// delivery challan moves no stock because of it) and the transport and e-way data of the same
// shipment, but not the source's IRN and acknowledgement, which were issued for the source.
BusinessDocument conversionOf(const BusinessDocument& source, DocType target, const QString& id,
                              const QString& number, const DateTime& now);
// The source once converted.
BusinessDocument markedConverted(const BusinessDocument& source, const QString& convertedToId);

// Set to recur and due at `now` or before.
bool isDue(const BusinessDocument& document, const DateTime& now);
// The copy a recurring template makes for one period: a new invoice of its own, so it carries no
// IRN, acknowledgement, e-way bill, conversion link or redeemed points of the template.
BusinessDocument recurringCopyOf(const BusinessDocument& templ, const QString& id, const QString& number,
                                 const DateTime& now);
// When the template is due next, counted from the day of the run: "weekly" 7 days, "quarterly"
// 90 days, any other interval 30 days.
DateTime nextRecurringDate(const QString& interval, const DateTime& now);

// The sale invoice of an online order, for the firm's own state, without a party on file.
BusinessDocument invoiceOf(const OnlineOrder& order, const FirmProfile& firm, const QString& id,
                           const QString& number, const DateTime& now);
OnlineOrder markedConverted(const OnlineOrder& order, const QString& documentId);

// The points a party holds after a new sale: the whole hundreds of the grand total added, the
// points redeemed on the sale taken off, kept between 0 and 999,999.
qint64 loyaltyBalanceAfterSale(qint64 held, double grandTotal, qint64 redeemed);
// The whole hundreds of a grand total: what a sale earns.
qint64 loyaltyPointsEarnedBy(double grandTotal);
// The points a party holds once a sale is deleted: what it earned taken back, what it redeemed
// given back, kept within the same bounds.
qint64 loyaltyBalanceAfterDeletion(qint64 held, qint64 earned, qint64 redeemed);
inline constexpr qint64 maxLoyaltyPoints = 999'999;

}  // namespace DocumentDerivation
