#pragma once

#include <QByteArray>
#include <QString>

// A TrueType font rewritten for printing. A PDF embeds the outlines of the glyphs it uses, which
// the font engine reads at the font's full em size with the glyph's hinting program run: for these
// fonts most of the cost of writing a page, for no visible change at that size. The print copy
// has the same outlines, metrics, character map and PostScript name, no glyph programs, and a
// family name of its own, so that the screen keeps the hinted faces.
namespace PrintFont {

// The family the print copy of `family` is registered under.
QString familyFor(const QString& family);

// The copy of `font` (a TrueType file's bytes) without glyph programs and named `family`; empty
// when the file is not a TrueType font this can read.
QByteArray withoutGlyphPrograms(const QByteArray& font, const QString& family);

// How many bytes of glyph programs the font holds (simple and composite glyphs); -1 when it
// cannot be read.
qint64 glyphProgramBytes(const QByteArray& font);

}  // namespace PrintFont
