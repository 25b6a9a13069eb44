#pragma once

#include "services/pdf/pdf_layout.h"

namespace pdf {

// The font theme every PDF is drawn with: Noto Sans, falling back to Noto Sans Telugu for
// characters it lacks. The four bundled files are loaded on first use and kept for the life
// of the process; a file that cannot be loaded throws PdfBuildError naming it and is tried
// again on the next call. The PDF draws with the faces' print copies (AppFonts::ensurePrintLoaded),
// which embed several times faster; the screen's faces stand in if a copy cannot be made.
FontTheme loadFontTheme();

}  // namespace pdf
