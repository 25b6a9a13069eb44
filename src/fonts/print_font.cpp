/*
 * Rewrites a TrueType font in memory so that its glyphs carry no hinting programs and it goes by
 * another family name. The file is split into tables, the glyph ranges are taken from `loca`, each
 * glyph is stripped, and new `glyf`, `loca` and `name` tables are put back before the file is
 * written with fresh checksums. Data that cannot be read ends the work with an empty result, not a
 * half-changed font. glyphProgramBytes() takes the same path through the glyphs but only counts.
 */
#include "fonts/print_font.h"

#include <map>
#include <optional>
#include <vector>

namespace PrintFont {
namespace {

quint32 tagOf(const char* t) {
    return (quint32(quint8(t[0])) << 24) | (quint32(quint8(t[1])) << 16) | (quint32(quint8(t[2])) << 8) | quint8(t[3]);
}

// Big-endian reads that say when they would run past the end.
struct Reader {
    const QByteArray& bytes;
    // Stays false after the first failed read. Failed reads give 0, so a caller can do several in
    // a row and test once, before it relies on the values.
    bool ok = true;

    quint32 u8(qint64 at) {
        if (at < 0 || at + 1 > bytes.size()) return fail();
        return quint8(bytes[at]);
    }
    quint32 u16(qint64 at) { return (u8(at) << 8) | u8(at + 1); }
    quint32 u32(qint64 at) { return (u16(at) << 16) | u16(at + 2); }
    qint32 s16(qint64 at) { return qint16(quint16(u16(at))); }
    quint32 fail() {
        ok = false;
        return 0;
    }
};

void put16(QByteArray& out, quint32 v) {
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}
void put32(QByteArray& out, quint32 v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}
void set16(QByteArray& out, qint64 at, quint32 v) {
    out[at] = char((v >> 8) & 0xFF);
    out[at + 1] = char(v & 0xFF);
}
void set32(QByteArray& out, qint64 at, quint32 v) {
    set16(out, at, v >> 16);
    set16(out, at + 2, v & 0xFFFF);
}

// Adds up big-endian 32-bit words, wrapping on overflow, and counts missing bytes at the end as
// zero. The bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
quint32 checksum(const QByteArray& data) {
    quint32 sum = 0;
    for (qint64 i = 0; i < data.size(); i += 4) {
        quint32 word = 0;
        for (int b = 0; b < 4; ++b) word = (word << 8) | (i + b < data.size() ? quint8(data[i + b]) : 0u);
        sum += word;
    }
    return sum;
}

struct Font {
    quint32 version = 0;
    std::map<quint32, QByteArray> tables;  // by tag, in the directory's (sorted) order
};

std::optional<Font> readFont(const QByteArray& bytes) {
    Reader r{bytes};
    Font font;
    font.version = r.u32(0);
    // Accepts fonts with TrueType outlines only; an OpenType font with CFF outlines starts with
    // another tag and is refused, since it has no `glyf` table to strip.
    if (font.version != 0x00010000 && font.version != tagOf("true")) return std::nullopt;
    const quint32 count = r.u16(4);
    for (quint32 i = 0; i < count && r.ok; ++i) {
        const qint64 at = 12 + 16 * qint64(i);
        const quint32 tag = r.u32(at);
        const qint64 offset = r.u32(at + 8);
        const qint64 length = r.u32(at + 12);
        if (!r.ok || offset + length > bytes.size()) return std::nullopt;
        font.tables[tag] = bytes.mid(offset, length);
    }
    if (!r.ok) return std::nullopt;
    // The later steps fetch these with at(), which throws for a missing key, so their presence is
    // settled here.
    for (const char* needed : {"head", "maxp", "loca", "glyf", "name"})
        if (!font.tables.count(tagOf(needed))) return std::nullopt;
    return font;
}

// The glyphs' byte ranges in `glyf`, from `loca`.
std::optional<std::vector<qint64>> glyphOffsets(const Font& font) {
    const QByteArray& head = font.tables.at(tagOf("head"));
    const QByteArray& maxp = font.tables.at(tagOf("maxp"));
    const QByteArray& loca = font.tables.at(tagOf("loca"));
    Reader h{head}, m{maxp}, l{loca};
    const bool longOffsets = h.s16(50) == 1;
    const quint32 glyphs = m.u16(4);
    if (!h.ok || !m.ok) return std::nullopt;
    std::vector<qint64> offsets(glyphs + 1);
    // There is one entry more than there are glyphs, and glyph g lies between entries g and g + 1.
    // The short form stores half the offset: 16 means byte 32.
    for (quint32 g = 0; g <= glyphs; ++g) offsets[g] = longOffsets ? qint64(l.u32(4 * g)) : 2 * qint64(l.u16(2 * g));
    if (!l.ok) return std::nullopt;
    const qint64 glyfSize = font.tables.at(tagOf("glyf")).size();
    // Offsets that do not fall and stay inside the table give each later mid() call a length of
    // zero or more.
    for (quint32 g = 0; g < glyphs; ++g)
        if (offsets[g] > offsets[g + 1] || offsets[g + 1] > glyfSize) return std::nullopt;
    return offsets;
}

// One glyph without its program; `programBytes` counts what was left out. Empty optional when
// the glyph cannot be read.
std::optional<QByteArray> stripGlyph(const QByteArray& glyph, qint64* programBytes) {
    if (glyph.isEmpty()) return glyph;
    Reader r{glyph};
    const qint32 contours = r.s16(0);
    if (!r.ok) return std::nullopt;
    if (contours >= 0) {
        // Ten header bytes and one 16-bit end point per contour come before the program's length.
        // With 2 contours the length is at byte 14; if it is 30, bytes 16 to 45 go. A zero length
        // stays in place, because the format expects that field before the point data.
        const qint64 lengthAt = 10 + 2 * qint64(contours);
        const qint64 length = r.u16(lengthAt);
        if (!r.ok || lengthAt + 2 + length > glyph.size()) return std::nullopt;
        *programBytes += length;
        QByteArray out = glyph.left(lengthAt);
        put16(out, 0);
        out.append(glyph.mid(lengthAt + 2 + length));
        return out;
    }
    // A composite: its parts, then a program if any part says so.
    QByteArray out = glyph;
    qint64 at = 10;
    bool program = false;
    quint32 flags = 0;
    do {
        flags = r.u16(at);
        if (!r.ok) return std::nullopt;
        if (flags & 0x0100) {
            program = true;
            set16(out, at, flags & ~0x0100u);
        }
        // A part is its flags and glyph index (4 bytes), two arguments as words or bytes, and an
        // optional scale. Flags 0x0029 mean word arguments, a single scale and another part to
        // follow, so the next part is 4 + 4 + 2 = 10 bytes on.
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008) at += 2;
        else if (flags & 0x0040) at += 4;
        else if (flags & 0x0080) at += 8;
        if (at > glyph.size()) return std::nullopt;
    } while (flags & 0x0020);
    if (program) {
        const qint64 length = r.u16(at);
        if (!r.ok || at + 2 + length > glyph.size()) return std::nullopt;
        *programBytes += length;
    }
    // Cutting at `at` drops the length field as well, which a composite has only when a part is
    // flagged for it.
    return program ? out.left(at) : out;
}

// A name record's text in the record's own encoding.
QString decodeName(const QByteArray& raw, quint32 platform) {
    if (platform == 1) return QString::fromLatin1(raw);
    QString text;
    for (qint64 i = 0; i + 1 < raw.size(); i += 2) text.append(QChar(char16_t((quint8(raw[i]) << 8) | quint8(raw[i + 1]))));
    return text;
}
QByteArray encodeName(const QString& text, quint32 platform) {
    if (platform == 1) return text.toLatin1();
    QByteArray raw;
    for (const QChar c : text) put16(raw, c.unicode());
    return raw;
}

// The name table with the family (names 1 and 16) and the full name (4) under `family`; the
// PostScript name stays, so a PDF names the font as before.
std::optional<QByteArray> renamed(const QByteArray& name, const QString& family) {
    Reader r{name};
    if (r.u16(0) != 0) return std::nullopt;  // language-tag tables are not used by these fonts
    const quint32 count = r.u16(2);
    const qint64 storage = r.u16(4);
    if (!r.ok) return std::nullopt;
    struct Record {
        quint32 platform, encoding, language, id;
        QByteArray text;
    };
    std::vector<Record> records;
    QString oldFamily;
    for (quint32 i = 0; i < count; ++i) {
        const qint64 at = 6 + 12 * qint64(i);
        Record rec{r.u16(at), r.u16(at + 2), r.u16(at + 4), r.u16(at + 6), {}};
        const qint64 length = r.u16(at + 8);
        const qint64 offset = r.u16(at + 10);
        if (!r.ok || storage + offset + length > name.size()) return std::nullopt;
        rec.text = name.mid(storage + offset, length);
        if (rec.id == 1 && oldFamily.isEmpty()) oldFamily = decodeName(rec.text, rec.platform);
        records.push_back(std::move(rec));
    }
    if (oldFamily.isEmpty()) return std::nullopt;
    for (auto& rec : records) {
        if (rec.id == 1 || rec.id == 16) {
            rec.text = encodeName(family, rec.platform);
        } else if (rec.id == 4) {
            QString full = decodeName(rec.text, rec.platform);
            // With the old family "Noto Sans", the full name "Noto Sans Bold" becomes "Noto Sans
            // Print Bold"; a name that does not begin with the old family is replaced by the new
            // family alone.
            full = full.startsWith(oldFamily) ? family + full.mid(oldFamily.size()) : family;
            rec.text = encodeName(full, rec.platform);
        }
    }
    QByteArray out;
    put16(out, 0);
    put16(out, quint32(records.size()));
    put16(out, quint32(6 + 12 * records.size()));
    QByteArray strings;
    for (const auto& rec : records) {
        put16(out, rec.platform);
        put16(out, rec.encoding);
        put16(out, rec.language);
        put16(out, rec.id);
        put16(out, quint32(rec.text.size()));
        put16(out, quint32(strings.size()));
        strings.append(rec.text);
    }
    // String offsets are 16-bit fields, so in a larger store some of those written above could
    // have lost their high bits.
    if (strings.size() > 0xFFFF) return std::nullopt;
    return out + strings;
}

QByteArray writeFont(const Font& font) {
    const quint32 count = quint32(font.tables.size());
    quint32 power = 1, exponent = 0;
    // The directory header holds search values based on the largest power of two not above the
    // table count: 14 tables give 8 with exponent 3, and so the fields 128, 3 and 96.
    while (power * 2 <= count) {
        power *= 2;
        ++exponent;
    }
    QByteArray out;
    put32(out, font.version);
    put16(out, count);
    put16(out, power * 16);
    put16(out, exponent);
    put16(out, count * 16 - power * 16);
    qint64 offset = 12 + 16 * qint64(count);
    QByteArray body;
    qint64 headAt = -1;
    for (const auto& [tag, data] : font.tables) {
        put32(out, tag);
        put32(out, checksum(data));
        put32(out, quint32(offset + body.size()));
        put32(out, quint32(data.size()));
        if (tag == tagOf("head")) headAt = offset + body.size();
        body.append(data);
        while (body.size() % 4) body.append('\0');
    }
    out.append(body);
    // The adjustment makes the sum over the whole file come to 0xB1B0AFBA. It works only if the
    // field held zero while the sum was taken, which withoutGlyphPrograms() sees to.
    if (headAt >= 0) set32(out, headAt + 8, 0xB1B0AFBAu - checksum(out));
    return out;
}

}  // namespace

QString familyFor(const QString& family) { return family + QStringLiteral(" Print"); }

QByteArray withoutGlyphPrograms(const QByteArray& bytes, const QString& family) {
    auto font = readFont(bytes);
    if (!font) return {};
    const auto offsets = glyphOffsets(*font);
    if (!offsets) return {};
    const QByteArray& glyf = font->tables.at(tagOf("glyf"));
    QByteArray newGlyf;
    QByteArray newLoca;
    qint64 program = 0;
    for (std::size_t g = 0; g + 1 < offsets->size(); ++g) {
        // Each entry is the start of a glyph in the new table, so it is taken before the glyph is
        // added; the entry after the loop marks the end of the last one.
        put32(newLoca, quint32(newGlyf.size()));
        const auto glyph = stripGlyph(glyf.mid((*offsets)[g], (*offsets)[g + 1] - (*offsets)[g]), &program);
        if (!glyph) return {};
        newGlyf.append(*glyph);
        while (newGlyf.size() % 4) newGlyf.append('\0');
    }
    put32(newLoca, quint32(newGlyf.size()));
    const auto name = renamed(font->tables.at(tagOf("name")), family);
    if (!name) return {};

    // `glyf` refers to the map's own table, so that table may be replaced only now that the glyphs
    // have been read.
    font->tables[tagOf("glyf")] = newGlyf;
    font->tables[tagOf("loca")] = newLoca;
    font->tables[tagOf("name")] = *name;
    QByteArray& head = font->tables[tagOf("head")];
    // The new `loca` is written in 32-bit entries, so the header has to say so whichever form the
    // source used.
    set16(head, 50, 1);  // long glyph offsets
    set32(head, 8, 0);   // the file's checksum, written last
    QByteArray& maxp = font->tables[tagOf("maxp")];
    if (maxp.size() >= 32) set16(maxp, 26, 0);  // the longest glyph program
    // A signature would no longer match the file.
    font->tables.erase(tagOf("DSIG"));
    // The control program sets the hinting up for each size, and the engine sets a size for every
    // glyph it embeds. The font program stays: a TrueType font with no program at all would be
    // hinted automatically instead.
    font->tables.erase(tagOf("prep"));
    return writeFont(*font);
}

// Strips the glyphs as the conversion does but throws the results away and keeps the count. -1
// stands for a font that could not be read, 0 for one without glyph programs, which is what a
// stripped copy gives.
qint64 glyphProgramBytes(const QByteArray& bytes) {
    const auto font = readFont(bytes);
    if (!font) return -1;
    const auto offsets = glyphOffsets(*font);
    if (!offsets) return -1;
    const QByteArray& glyf = font->tables.at(tagOf("glyf"));
    qint64 program = 0;
    for (std::size_t g = 0; g + 1 < offsets->size(); ++g)
        if (!stripGlyph(glyf.mid((*offsets)[g], (*offsets)[g + 1] - (*offsets)[g]), &program)) return -1;
    return program;
}

}  // namespace PrintFont
