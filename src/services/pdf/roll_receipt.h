#pragma once

#include "services/pdf/pdf_layout.h"

struct BusinessDocument;
struct FirmProfile;

namespace pdf {

// The receipt for a roll printer `widthMm` wide: one page as long as its content.
QByteArray buildRollReceipt(const BusinessDocument& doc, const FirmProfile& firm, bool showUpiQr,
                            const FontTheme& theme, int widthMm);

}  // namespace pdf
