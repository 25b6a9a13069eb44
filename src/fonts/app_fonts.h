#pragma once

#include <QString>

// The bundled Noto fonts, registered once with the application font database so
// that the screens and the PDF builder draw with the same files.
class AppFonts {
public:
    enum class Face { SansRegular, SansBold, TeluguRegular, TeluguBold };

    // Registers every face not registered yet. A face that failed (missing or
    // unreadable file) stays unregistered and is tried again on the next call;
    // faces already registered are never read again. On failure `error` names
    // the first file that could not be loaded.
    static bool ensureLoaded(QString* error = nullptr);
    static bool isLoaded(Face face);

    // Family names as the font files declare them.
    static QString sansFamily();
    static QString teluguFamily();

    // The print copies of the four faces (same outlines without glyph programs, see PrintFont),
    // registered on first use by the PDF writer; the screen never draws with them. Faces that
    // could not be made stay unregistered and the families below fall back to the screen's.
    static bool ensurePrintLoaded();
    static bool isPrintLoaded(Face face);
    static QString printSansFamily();
    static QString printTeluguFamily();

    static QString fileName(Face face);
    // The folder the font files are read from: assets/fonts in the bundle's data folder.
    static QString fontsDir();
    static QString filePath(Face face);

    // Points the loader at a bundle's data folder (tests that run outside the bundle).
    // An empty text goes back to finding the folder on its own.
    static void setDataDirForTesting(const QString& dataDir);
    // Unregisters every face, so a test starts as a fresh process would.
    static void resetForTesting();
};
