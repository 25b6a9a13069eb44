/*
 * Records payments and hands out numbers from the firm's series. A payment takes its number, is
 * split over the ticked documents, raises their paid amounts and, when made by cheque, gets a
 * linked cheque record. All of this is changed in data_ first and followed by one commit().
 */
#include <algorithm>
#include <limits>

#include "state/app_store.h"
#include "state/payment_allocation.h"
#include "utils/clock.h"
#include "gst/gst_calculator.h"
#include "utils/id_source.h"

// Returns the number the firm's counter stands at, then stores a copy of the firm with that
// counter moved on. A second call with the same key therefore starts from the new count.
QString AppStore::takeSeriesNumber(const QString& seriesKey) {
    const auto firm = activeFirm();
    const QString number = firm->nextDocNumber(seriesKey);
    const auto at = data_.firms.indexOf(firm->id);
    // The built-in firm shown while there is none is not stored, so its counter cannot move.
    if (at < 0) return number;
    auto counters = firm->nextNumbers;
    // A key with no counter yet counts as 1, so its first use stores 2. At the largest qint64 the
    // counter stays put, since adding one would overflow.
    const qint64 current = counters.value(seriesKey, 1);
    counters.insert(seriesKey, current < std::numeric_limits<qint64>::max() ? current + 1 : current);
    data_.firms.replaceAt(std::size_t(at), std::make_shared<const FirmProfile>(firm->copyWith({.nextNumbers = counters})));
    return number;
}

RecordPtr<PaymentRecord> AppStore::recordPayment(const PaymentRequest& request) {
    const auto firm = activeFirm();
    const DateTime date = request.date.value_or(AppClock::now());

    PaymentRecord payment;
    payment.id = IdSource::millis(QStringLiteral("pay_"));
    payment.firmId = firm->id;
    // This replaces the stored firm, while the local firm still points to the record from before.
    // Below, it serves only for its id and for recalculating documents.
    payment.recordNumber = takeSeriesNumber(request.type);
    payment.type = request.type;
    payment.partyId = request.partyId;
    const auto party = partyById(request.partyId);
    payment.partyName = party ? party->name : QStringLiteral("Party");
    payment.date = date;
    payment.amount = request.amount;
    payment.paymentMode = request.paymentMode;
    payment.bankAccountId = request.bankAccountId;
    payment.referenceNo = request.referenceNo;
    payment.notes = request.notes;
    // Ticked documents whose balances exceed the amount get what is left, in order: no document
    // shows paid more than this payment brought.
    payment.linkedDocIds = PaymentAllocation::plan(request.amount, request.linkedDocIds, [&](const QString& id) {
        const auto doc = data_.documents.find(id);
        return doc.get();
    });
    payment.unusedAmount = PaymentAllocation::unusedAmount(request.amount, payment.linkedDocIds);
    auto stored = std::make_shared<const PaymentRecord>(payment);
    data_.payments.append(stored);

    // Each share is added to what the document already shows as paid and kept between zero and its
    // total: 300 paid plus a share of 500 on a total of 1000 gives 800, while a share of 900 gives
    // 1000. A document that is not found is passed over.
    for (const auto& [docId, share] : payment.linkedDocIds) {
        const auto at = data_.documents.indexOf(docId);
        if (at < 0) continue;
        const auto& doc = *data_.documents[std::size_t(at)];
        const double paid = std::clamp(doc.paidAmount + share, 0.0, std::max(0.0, doc.grandTotal));
        data_.documents.replaceAt(std::size_t(at), std::make_shared<const BusinessDocument>(GstCalculator::recalculateDocument(
                                                        doc.copyWith({.paidAmount = paid}), *firm)));
    }

    if (payment.paymentMode == QLatin1String("Cheque")) {
        ChequeRecord cheque;
        cheque.id = IdSource::millis(QStringLiteral("chq_"));
        cheque.firmId = firm->id;
        cheque.direction = payment.isPaymentIn() ? QStringLiteral("received") : QStringLiteral("issued");
        cheque.chequeNo = payment.referenceNo.isEmpty()
                              ? QStringLiteral("CHQ-%1").arg(AppClock::now().millisecond())
                              : payment.referenceNo;
        cheque.partyId = payment.partyId;
        cheque.partyName = payment.partyName;
        cheque.bankAccountId = payment.bankAccountId;
        cheque.issueDate = date;
        // Due three days after the payment's date, so a payment of the 10th gives the 13th.
        cheque.dueDate = date.addDays(3);
        cheque.amount = payment.amount;
        cheque.notes = payment.notes;
        cheque.status = QStringLiteral("open");
        cheque.linkedPaymentId = payment.id;
        data_.cheques.append(std::make_shared<const ChequeRecord>(cheque));
    }

    commit();
    return stored;
}

// Flips the mark, so a second call undoes the first. An unknown id changes nothing and commits
// nothing.
void AppStore::togglePaymentReconciled(const QString& id) {
    const auto at = data_.payments.indexOf(id);
    if (at < 0) return;
    const auto& payment = *data_.payments[std::size_t(at)];
    data_.payments.replaceAt(std::size_t(at),
                             std::make_shared<const PaymentRecord>(payment.copyWith({.isReconciled = !payment.isReconciled})));
    commit();
}
