#pragma once

#include "services/pdf/pdf_layout.h"

namespace pdf {

// The font theme every PDF is drawn with: Noto Sans, falling back to Noto Sans Telugu for
// characters it lacks. The four bundled files are loaded on first use and kept for the life
// of the process; a file that cannot be loaded throws PdfBuildError naming it and is tried
// again on the next call.
FontTheme loadFontTheme();

}  // namespace pdf
