/*
 * Throws PdfBuildError on every call, before looking at any argument.
 */
#include "services/pdf/roll_receipt.h"

namespace pdf {

QByteArray buildRollReceipt(const BusinessDocument&, const FirmProfile&, bool, const FontTheme&, int) {
    throw PdfBuildError("Roll receipts cannot be printed yet");
}

}  // namespace pdf
