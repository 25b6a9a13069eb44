#include "services/pdf/pdf_fonts.h"

#include "fonts/app_fonts.h"

namespace pdf {

FontTheme loadFontTheme() {
    QString error;
    if (!AppFonts::ensureLoaded(&error)) throw PdfBuildError(error.toStdString());
    return FontTheme{{AppFonts::sansFamily(), AppFonts::teluguFamily()}};
}

}  // namespace pdf
