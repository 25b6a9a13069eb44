/*
 * Registers the four bundled font faces with Qt's application font database and, when asked, a
 * second set of copies for printing. Two static tables, indexed by face, hold the registration id
 * and family name; a face is entered only after it has loaded, so a failed one is tried again.
 * ensurePrintLoaded() runs ensureLoaded() first, since each print name is derived from the screen
 * face's registered family. The font folder is looked up through a list of candidates, which a
 * test folder replaces.
 */
#include "fonts/app_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <array>
#include <dlfcn.h>

#include "fonts/print_font.h"

namespace {

// The Face values serve as indexes into the slot tables, so a new face needs this count,
// `allFaces` and fileName() extended together.
constexpr int faceCount = 4;

// An id of -1 marks a face that is not registered; the id and the family are set and cleared
// together.
struct Slot {
    int fontId = -1;
    QString family;
};

std::array<Slot, faceCount>& fontSlots() {
    static std::array<Slot, faceCount> s;
    return s;
}

Slot& slotOf(AppFonts::Face face) { return fontSlots()[static_cast<size_t>(face)]; }

std::array<Slot, faceCount>& printSlots() {
    static std::array<Slot, faceCount> s;
    return s;
}

Slot& printSlotOf(AppFonts::Face face) { return printSlots()[static_cast<size_t>(face)]; }

constexpr std::array<AppFonts::Face, faceCount> allFaces = {AppFonts::Face::SansRegular, AppFonts::Face::SansBold,
                                                           AppFonts::Face::TeluguRegular, AppFonts::Face::TeluguBold};

QString& dataDirOverride() {
    static QString dir;
    return dir;
}

// The folder of the binary this code was linked into: the app library in the
// bundle's data folder, or a test program.
QString folderOfThisBinary() {
    Dl_info info{};
    // The function's own address makes the loader report the library or program that contains it.
    // If that fails the text is empty and the caller leaves this folder out.
    if (dladdr(reinterpret_cast<void*>(&folderOfThisBinary), &info) == 0 || info.dli_fname == nullptr) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

QStringList candidateFontDirs() {
    // A test folder replaces the search instead of going in front of it, so a file missing there
    // is not hidden by one found elsewhere.
    if (!dataDirOverride().isEmpty()) return {dataDirOverride() + QStringLiteral("/assets/fonts")};
    QStringList dirs;
    const QString binaryDir = folderOfThisBinary();
    if (!binaryDir.isEmpty()) dirs << binaryDir + QStringLiteral("/assets/fonts");
    if (QCoreApplication::instance() != nullptr) {
        const QString appDir = QCoreApplication::applicationDirPath();
        dirs << appDir + QStringLiteral("/data/assets/fonts") << appDir + QStringLiteral("/assets/fonts");
    }
    return dirs;
}

// What the files declare; used before they are loaded (or when they cannot be).
QString familyOf(AppFonts::Face face, const char* declared) {
    const Slot& slot = slotOf(face);
    return slot.family.isEmpty() ? QString::fromLatin1(declared) : slot.family;
}

}  // namespace

QString AppFonts::fileName(Face face) {
    switch (face) {
    case Face::SansRegular: return QStringLiteral("NotoSans-Regular.ttf");
    case Face::SansBold: return QStringLiteral("NotoSans-Bold.ttf");
    case Face::TeluguRegular: return QStringLiteral("NotoSansTelugu-Regular.ttf");
    case Face::TeluguBold: return QStringLiteral("NotoSansTelugu-Bold.ttf");
    }
    return {};
}

QString AppFonts::fontsDir() {
    const QStringList dirs = candidateFontDirs();
    // Only the regular sans file is looked for; the other three are expected beside it. If no
    // folder has it, the first candidate is returned all the same, so that the load error can name
    // a path.
    for (const QString& dir : dirs) {
        if (QFileInfo::exists(dir + QLatin1Char('/') + fileName(Face::SansRegular))) return QDir::cleanPath(dir);
    }
    return dirs.isEmpty() ? QString() : QDir::cleanPath(dirs.first());
}

QString AppFonts::filePath(Face face) { return fontsDir() + QLatin1Char('/') + fileName(face); }

bool AppFonts::isLoaded(Face face) { return slotOf(face).fontId >= 0; }

bool AppFonts::ensureLoaded(QString* error) {
    const auto& faces = allFaces;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        // The font database exists only inside a GUI application.
        if (error != nullptr) *error = QStringLiteral("Unable to load fonts: no application is running");
        return false;
    }
    QString firstError;
    QString dir;
    for (Face face : faces) {
        Slot& slot = slotOf(face);
        if (slot.fontId >= 0) continue;
        // Looked up only when a face still has to be loaded, then kept for the rest of the call.
        if (dir.isEmpty()) dir = fontsDir();
        const QString path = dir + QLatin1Char('/') + fileName(face);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (firstError.isEmpty()) firstError = QStringLiteral("Unable to load font asset: %1").arg(path);
            continue;
        }
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            // An id without a family cannot be used by name, so the registration is undone and the
            // slot stays free for another try.
            if (id >= 0) QFontDatabase::removeApplicationFont(id);
            if (firstError.isEmpty()) firstError = QStringLiteral("Unable to load font asset: %1 is not a font").arg(path);
            continue;
        }
        slot.fontId = id;
        slot.family = families.first();
    }
    if (error != nullptr) *error = firstError;
    return firstError.isEmpty();
}

QString AppFonts::sansFamily() { return familyOf(Face::SansRegular, "Noto Sans"); }

bool AppFonts::ensurePrintLoaded() {
    if (!ensureLoaded()) return false;
    bool all = true;
    for (Face face : allFaces) {
        Slot& slot = printSlotOf(face);
        if (slot.fontId >= 0) continue;
        // Made from the very file the screen face was read from.
        QFile file(filePath(face));
        // The copy needs a family name of its own, "Noto Sans Print" for "Noto Sans", because
        // under the same name a lookup could not tell it from the screen face.
        const QString family = PrintFont::familyFor(slotOf(face).family);
        const QByteArray copy = file.open(QIODevice::ReadOnly) ? PrintFont::withoutGlyphPrograms(file.readAll(), family)
                                                                : QByteArray();
        const int id = copy.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(copy);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        // A copy that does not answer to the new name could not be asked for by it, so it is
        // removed; the remaining faces are still tried.
        if (!families.contains(family)) {
            if (id >= 0) QFontDatabase::removeApplicationFont(id);
            all = false;
            continue;
        }
        slot.fontId = id;
        slot.family = family;
    }
    return all;
}

bool AppFonts::isPrintLoaded(Face face) { return printSlotOf(face).fontId >= 0; }

// A family's print copy stands in for it only when both its faces were made.
QString AppFonts::printSansFamily() {
    return isPrintLoaded(Face::SansRegular) && isPrintLoaded(Face::SansBold) ? printSlotOf(Face::SansRegular).family
                                                                             : sansFamily();
}

QString AppFonts::printTeluguFamily() {
    return isPrintLoaded(Face::TeluguRegular) && isPrintLoaded(Face::TeluguBold)
               ? printSlotOf(Face::TeluguRegular).family
               : teluguFamily();
}

QString AppFonts::teluguFamily() { return familyOf(Face::TeluguRegular, "Noto Sans Telugu"); }

// Faces already registered stay as they are and the folder counts for those loaded afterwards, so
// resetForTesting() is needed to read them all again.
void AppFonts::setDataDirForTesting(const QString& dataDir) { dataDirOverride() = dataDir; }

void AppFonts::resetForTesting() {
    for (Slot& slot : printSlots()) {
        if (slot.fontId >= 0) QFontDatabase::removeApplicationFont(slot.fontId);
        slot = Slot{};
    }
    for (Slot& slot : fontSlots()) {
        if (slot.fontId >= 0) QFontDatabase::removeApplicationFont(slot.fontId);
        slot = Slot{};
    }
}
