#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

// One invoice theme as the preview's tiles and the settings list offer it.
struct InvoiceThemeOption {
    QString themeId;
    QString displayName;
    QString summary;
    bool isThermal = false;

    // The ten themes in the order they are offered.
    static const std::vector<InvoiceThemeOption>& all();
};

// The copy labels printed in the chip of the A4 title row, in the order they are offered.
const QStringList& invoiceCopyLabels();

// What a theme id decides for the A4 invoice.
struct InvoiceThemeStyle {
    enum class Header { Standard, Minimal, Duotone };
    enum class Rules { Ruled, FullGrid };
    QColor accent;
    Header header = Header::Standard;
    Rules rules = Rules::Ruled;
};

// Roll width in millimetres for the two receipt themes, 0 for every other id.
int thermalWidthMm(const QString& themeId);

// The style of an A4 theme id; ids outside the table get the standard header, ruled table
// and the given accent. The comparison is exact.
InvoiceThemeStyle invoiceThemeStyle(const QString& themeId, quint32 accentHex);
