#include "services/pdf/pdf_fonts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>

#include <array>

namespace pdf {

namespace {

struct Slot {
    const char* file;
    int id = -1;
    QString family;
};

std::array<Slot, 4>& slots() {
    static std::array<Slot, 4> s{{{"NotoSans-Regular.ttf"},
                                  {"NotoSans-Bold.ttf"},
                                  {"NotoSansTelugu-Regular.ttf"},
                                  {"NotoSansTelugu-Bold.ttf"}}};
    return s;
}

QString fontsDir() {
    const QString override = qEnvironmentVariable("TAMBERLO_DATA_DIR");
    if (!override.isEmpty()) return override + QStringLiteral("/assets/fonts");
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets/fonts");
}

}  // namespace

FontTheme loadFontTheme() {
    for (Slot& slot : slots()) {
        if (slot.id >= 0) continue;
        const QString path = fontsDir() + QLatin1Char('/') + QLatin1String(slot.file);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw PdfBuildError("Cannot read the font " + path.toStdString());
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) throw PdfBuildError("Cannot load the font " + path.toStdString());
        slot.id = id;
        slot.family = families.first();
    }
    return FontTheme{{slots()[0].family, slots()[2].family}};
}

}  // namespace pdf
