#include "services/pdf/pdf_fonts.h"

#include "fonts/app_fonts.h"

namespace pdf {

FontTheme loadFontTheme() {
    QString error;
    if (!AppFonts::ensureLoaded(&error)) throw PdfBuildError(error.toStdString());
    // The print copies when they could be made; the screen's faces draw the same page otherwise.
    AppFonts::ensurePrintLoaded();
    return FontTheme{{AppFonts::printSansFamily(), AppFonts::printTeluguFamily()}};
}

}  // namespace pdf
