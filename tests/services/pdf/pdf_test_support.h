#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Reads built PDF bytes back through QtPdf, as a viewer would.
struct PdfProbe {
    int pageCount = 0;
    QList<QSizeF> pageSizes;   // points
    QStringList pageTexts;     // all text of each page

    static PdfProbe of(const QByteArray& bytes);
    QString allText() const { return pageTexts.join(QLatin1Char('\n')); }
};

// Writes the bytes under build/pdf-look/ and renders each page to PNG there (for looking at).
void savePdfForLooking(const QByteArray& bytes, const QString& name);

// Loads the bundled fonts from the build's bundle.
void useBundledFonts();
