#include "utils/json_view.h"

#include <QAnyStringView>
#include <QUtf8StringView>

#include <array>
#include <atomic>
#include <charconv>
#include <mutex>
#include <unordered_map>
#include <cstring>

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readHex4(std::string_view s, std::size_t at, unsigned& out) {
    if (at + 4 > s.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const int v = hexValue(s[i]);
        if (v < 0) return false;
        out = out * 16 + unsigned(v);
    }
    return true;
}

void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The code point of the escape `\uXXXX` (and its low half) starting at `at` (after the 'u');
// moves `at` past it; false for a lone or mismatched surrogate.
bool codePointAt(std::string_view s, std::size_t& at, unsigned& cp) {
    if (!readHex4(s, at, cp)) return false;
    at += 4;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        unsigned low = 0;
        if (at + 6 > s.size() || s[at] != '\\' || s[at + 1] != 'u' || !readHex4(s, at + 2, low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return false;
        at += 6;
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    return true;
}

// The length of the well-formed UTF-8 sequence at `at` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0: the general reader refuses such text, so this one does too.
std::size_t utf8SequenceAt(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    const unsigned b0 = byte(at);
    auto tail = [&](std::size_t i) { return (byte(i) & 0xC0u) == 0x80u; };
    if (b0 >= 0xC2 && b0 <= 0xDF) return tail(at + 1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const unsigned b1 = byte(at + 1);
        const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
        return b1 >= lo && b1 <= hi && tail(at + 2) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const unsigned b1 = byte(at + 1);
        const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
        return b1 >= lo && b1 <= hi && tail(at + 2) && tail(at + 3) ? 4 : 0;
    }
    return 0;
}

// Whether a number's digits name a value too large for a double (else too small): they are
// asked only when the conversion found the value out of range, so the order is far from zero.
bool tooLarge(std::string_view number) {
    std::size_t p = number.front() == '-' ? 1 : 0;
    long long order = 0;
    bool seen = false;
    long long zerosAfterPoint = 0;
    for (; p < number.size() && number[p] >= '0' && number[p] <= '9'; ++p) {
        if (number[p] != '0' || seen) {
            seen = true;
            ++order;
        }
    }
    if (p < number.size() && number[p] == '.') {
        for (++p; p < number.size() && number[p] >= '0' && number[p] <= '9'; ++p) {
            if (!seen && number[p] == '0') ++zerosAfterPoint;
            else seen = true;
        }
    }
    if (order == 0) order = -zerosAfterPoint;
    long long exponent = 0;
    if (p < number.size() && (number[p] == 'e' || number[p] == 'E')) {
        ++p;
        const bool negative = p < number.size() && number[p] == '-';
        if (p < number.size() && (number[p] == '+' || number[p] == '-')) ++p;
        for (; p < number.size(); ++p)
            if (exponent < 1000000000) exponent = exponent * 10 + (number[p] - '0');
        if (negative) exponent = -exponent;
    }
    return order + exponent > 0;
}
}  // namespace

bool isWellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceAt(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string unescapeJsonText(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        const char e = raw[i + 1];
        i += 2;
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            unsigned cp = 0;
            codePointAt(raw, i, cp);
            appendUtf8(out, cp);
            break;
        }
        default: break;
        }
    }
    return out;
}

namespace {
thread_local JsonTextShare* sharing = nullptr;
constexpr std::size_t kShareSlots = std::size_t(1) << 15;

// A quick mix of the bytes, eight at a time, the length folded in.
std::uint64_t hashOf(std::string_view bytes) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    if (n) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 29;
    }
    return h;
}

// Whether a UTF-8 text is this QString; plain ASCII, the usual case, compared in place.
bool sameText(std::string_view utf8, const QString& s) {
    if (qsizetype(utf8.size()) == s.size()) {
        const char16_t* u = reinterpret_cast<const char16_t*>(s.utf16());
        std::size_t i = 0;
        for (; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            if (c >= 0x80) break;
            if (u[i] != c) return false;
        }
        if (i == utf8.size()) return true;
    }
    return QAnyStringView::equal(QUtf8StringView(utf8.data(), qsizetype(utf8.size())), s);
}

QString textOf(std::string_view utf8) {
    if (!utf8.empty() && utf8.size() <= JsonTextShare::longest)
        if (JsonTextShare* share = sharing) return share->text(utf8);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
}  // namespace

struct JsonTextShare::Table {
    struct Slot {
        std::uint64_t hash = 0;
        QString value;
        bool recent = false;
        bool pooled = false;  // the pool's copy
    };
    std::vector<Slot> places = std::vector<Slot>(kShareSlots);
    std::vector<std::uint64_t> seen = std::vector<std::uint64_t>(kShareSlots);
};

JsonTextShare::JsonTextShare(JsonTextPool* pool) : table_(std::make_unique<Table>()), pool_(pool), outer_(sharing) {
    sharing = this;
}

JsonTextShare::~JsonTextShare() { sharing = outer_; }

JsonTextShare* JsonTextShare::current() { return sharing; }

QString JsonTextShare::text(std::string_view utf8) {
    if (utf8.empty()) return QString::fromUtf8(utf8.data(), 0);  // empty, not null, as unshared
    const std::uint64_t hash = hashOf(utf8);
    auto& places = table_->places;
    // Two places a text may sit; a text seen once takes a free place but pushes out no other, so
    // that ids and numbers that never come again do not push out the names that do.
    const std::size_t at = std::size_t(hash >> 7) & (kShareSlots - 2);
    for (std::size_t way = at; way < at + 2; ++way) {
        Table::Slot& slot = places[way];
        if (slot.hash == hash && sameText(utf8, slot.value)) {
            ++hits_;
            slot.recent = true;
            places[way ^ 1].recent = false;
            // Repeated on this thread: from now on the copy every thread uses.
            if (pool_ && !slot.pooled) {
                slot.value = pool_->add(hash, utf8, slot.value);
                slot.pooled = true;
            }
            return slot.value;
        }
    }
    ++misses_;
    std::uint64_t& seen = table_->seen[std::size_t(hash >> 40) & (kShareSlots - 1)];
    const bool again = seen == hash;
    seen = hash;
    Table::Slot* place = places[at].value.isNull() ? &places[at] : places[at + 1].value.isNull() ? &places[at + 1] : nullptr;
    if (!place && again) place = places[at].recent ? &places[at + 1] : &places[at];
    // Another thread may have found it repeated already: then its copy serves here too.
    QString value = pool_ ? pool_->find(hash, utf8) : QString();
    bool pooled = !value.isNull();
    if (!pooled) {
        value = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        if (pool_ && again) {
            value = pool_->add(hash, utf8, value);
            pooled = true;
        }
    }
    if (place) {
        place->hash = hash;
        place->value = value;
        place->recent = true;
        place->pooled = pooled;
        places[std::size_t(place - places.data()) ^ 1].recent = false;
    }
    return value;
}

// Shards of their own lock, so that threads rarely wait for one another.
struct JsonTextPool::Shards {
    static constexpr std::size_t count = 64;
    struct Shard {
        std::mutex lock;
        std::unordered_map<std::uint64_t, std::vector<QString>> texts;
    };
    std::array<Shard, count> shards;
    // A bit per hash of the texts in the pool, read without a lock: most texts asked for are
    // ids seen once, which it turns away before any lock is taken.
    static constexpr std::size_t bitCount = std::size_t(1) << 20;
    std::vector<std::atomic<std::uint64_t>> bits = std::vector<std::atomic<std::uint64_t>>(bitCount / 64);
    std::atomic<std::uint64_t>& word(std::uint64_t hash) { return bits[std::size_t(hash >> 20) % (bitCount / 64)]; }
    static std::uint64_t bit(std::uint64_t hash) { return std::uint64_t(1) << (hash & 63); }
};

JsonTextPool::JsonTextPool() : shards_(std::make_unique<Shards>()) {}

JsonTextPool::~JsonTextPool() = default;

QString JsonTextPool::find(std::uint64_t hash, std::string_view utf8) {
    if (!(shards_->word(hash).load(std::memory_order_relaxed) & Shards::bit(hash))) return QString();
    auto& shard = shards_->shards[std::size_t(hash >> 58) % Shards::count];
    const std::lock_guard<std::mutex> hold(shard.lock);
    const auto found = shard.texts.find(hash);
    if (found != shard.texts.end())
        for (const QString& text : found->second)
            if (sameText(utf8, text)) return text;
    return QString();
}

QString JsonTextPool::add(std::uint64_t hash, std::string_view utf8, const QString& mine) {
    auto& shard = shards_->shards[std::size_t(hash >> 58) % Shards::count];
    const std::lock_guard<std::mutex> hold(shard.lock);
    auto& same = shard.texts[hash];
    for (const QString& text : same)
        if (sameText(utf8, text)) return text;
    same.push_back(mine);
    shards_->word(hash).fetch_or(Shards::bit(hash), std::memory_order_relaxed);
    return mine;
}

QString JsonView::text() const {
    if (!escaped_) return textOf(text_);
    const std::string plain = unescapeJsonText(text_);
    return QString::fromUtf8(plain.data(), qsizetype(plain.size()));
}

const JsonView& JsonView::element(std::size_t i) const { return doc_->nodes_[doc_->children_[first_ + i]]; }

QString JsonView::key(std::size_t i) const {
    const auto& k = doc_->keys_[first_ + i];
    if (!k.escaped) return textOf(k.text);
    const std::string plain = unescapeJsonText(k.text);
    return QString::fromUtf8(plain.data(), qsizetype(plain.size()));
}

bool JsonView::keysUnique() const {
    if (keys_ == KeyState::Unknown) {
        // Once per object, in one pass over a small open table: records have a few dozen keys.
        constexpr std::uint32_t tableSize = 256;
        bool unique = count_ <= tableSize / 2;
        std::uint16_t table[tableSize] = {};
        for (std::uint32_t i = 0; unique && i < count_; ++i) {
            const auto& k = doc_->keys_[first_ + i];
            if (k.escaped) {
                unique = false;  // an escaped key may spell another one
                break;
            }
            for (std::uint32_t h = std::uint32_t(hashOf(k.text) >> 11) % tableSize;; h = (h + 1) % tableSize) {
                if (table[h] == 0) {
                    table[h] = std::uint16_t(i + 1);
                    break;
                }
                if (doc_->keys_[first_ + table[h] - 1].text == k.text) {
                    unique = false;
                    break;
                }
            }
        }
        keys_ = unique ? KeyState::Unique : KeyState::MayRepeat;
    }
    return keys_ == KeyState::Unique;
}

const JsonView* JsonView::find(std::string_view key) const {
    if (kind_ != Kind::Object || count_ == 0) return nullptr;
    // Stored keys never need escapes, but a key written with them is the same key, as with the general reader.
    const auto matches = [&](const JsonViewDocument::Key& k) {
        return k.escaped ? unescapeJsonText(k.text) == key : k.text == key;
    };
    const JsonView* found = nullptr;
    const bool unique = keysUnique();
    // The last of equal keys counts, as with the general reader.
    for (std::uint32_t n = 0; n < count_; ++n) {
        const std::uint32_t i = (hint_ + n) % count_;
        const auto& k = doc_->keys_[first_ + i];
        if (matches(k)) {
            found = &doc_->nodes_[doc_->children_[first_ + i]];
            hint_ = (i + 1) % count_;
            if (unique) return found;
            // A later duplicate can only sit after it, before the place the scan started.
            for (std::uint32_t m = i + 1; m < count_; ++m) {
                const auto& later = doc_->keys_[first_ + m];
                if (matches(later)) found = &doc_->nodes_[doc_->children_[first_ + m]];
            }
            return found;
        }
    }
    return nullptr;
}

void JsonViewDocument::skipSpace() {
    while (pos_ < in_.size()) {
        const char c = in_[pos_];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
        ++pos_;
    }
}

bool JsonViewDocument::string(std::string_view& out, bool& escaped) {
    // At the opening quote.
    const std::size_t start = ++pos_;
    escaped = false;
    while (pos_ < in_.size()) {
        const char c = in_[pos_];
        if (c == '"') {
            out = in_.substr(start, pos_ - start);
            ++pos_;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20) return false;
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::size_t length = utf8SequenceAt(in_, pos_);
            if (length == 0) return false;
            pos_ += length;
            continue;
        }
        if (c == '\\') {
            escaped = true;
            if (pos_ + 1 >= in_.size()) return false;
            const char e = in_[pos_ + 1];
            if (e == 'u') {
                std::size_t at = pos_ + 2;
                unsigned cp = 0;
                if (!codePointAt(in_, at, cp)) return false;
                pos_ = at;
                continue;
            }
            if (!std::strchr("\"\\/bfnrt", e) || e == '\0') return false;
            pos_ += 2;
            continue;
        }
        ++pos_;
    }
    return false;
}

bool JsonViewDocument::value(int depth) {
    skipSpace();
    if (pos_ >= in_.size()) return false;
    const std::uint32_t self = std::uint32_t(nodes_.size());
    nodes_.emplace_back();
    nodes_[self].doc_ = this;
    const char c = in_[pos_];
    switch (c) {
    case '"': {
        std::string_view text;
        bool escaped = false;
        if (!string(text, escaped)) return false;
        JsonView& v = nodes_[self];
        v.kind_ = JsonView::Kind::Text;
        v.text_ = text;
        v.escaped_ = escaped;
        return true;
    }
    case '{':
    case '[': {
        if (depth >= maxDepth) return false;
        const bool object = c == '{';
        ++pos_;
        const std::size_t mark = scratch_.size();
        skipSpace();
        const char close = object ? '}' : ']';
        if (pos_ < in_.size() && in_[pos_] == close) {
            ++pos_;
        } else {
            while (true) {
                skipSpace();
                if (object) {
                    if (pos_ >= in_.size() || in_[pos_] != '"') return false;
                    Key key{};
                    if (!string(key.text, key.escaped)) return false;
                    skipSpace();
                    if (pos_ >= in_.size() || in_[pos_] != ':') return false;
                    ++pos_;
                    scratchKeys_.push_back(key);
                }
                scratch_.push_back(std::uint32_t(nodes_.size()));
                if (!value(depth + 1)) return false;
                skipSpace();
                if (pos_ >= in_.size()) return false;
                if (in_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                if (in_[pos_] != close) return false;
                ++pos_;
                break;
            }
        }
        // The children go to the shared list in one piece, so the container sees them side by side.
        JsonView& v = nodes_[self];
        v.kind_ = object ? JsonView::Kind::Object : JsonView::Kind::Array;
        v.first_ = std::uint32_t(children_.size());
        v.count_ = std::uint32_t(scratch_.size() - mark);
        children_.insert(children_.end(), scratch_.begin() + std::ptrdiff_t(mark), scratch_.end());
        if (object) {
            const std::size_t keyMark = scratchKeys_.size() - v.count_;
            // Keys sit at the same places as their values in the child list.
            keys_.resize(children_.size() - v.count_);
            keys_.insert(keys_.end(), scratchKeys_.begin() + std::ptrdiff_t(keyMark), scratchKeys_.end());
            scratchKeys_.resize(keyMark);
        }
        scratch_.resize(mark);
        return true;
    }
    case 't':
    case 'f':
    case 'n': {
        const std::string_view rest = in_.substr(pos_);
        JsonView& v = nodes_[self];
        if (rest.substr(0, 4) == "true") {
            v.kind_ = JsonView::Kind::Boolean;
            v.integer_ = 1;
            pos_ += 4;
        } else if (rest.substr(0, 5) == "false") {
            v.kind_ = JsonView::Kind::Boolean;
            v.integer_ = 0;
            pos_ += 5;
        } else if (rest.substr(0, 4) == "null") {
            v.kind_ = JsonView::Kind::Null;
            pos_ += 4;
        } else {
            return false;
        }
        return true;
    }
    default: {
        // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
        const std::size_t start = pos_;
        std::size_t p = pos_;
        const bool negative = p < in_.size() && in_[p] == '-';
        if (negative) ++p;
        auto digit = [&](std::size_t at) { return at < in_.size() && in_[at] >= '0' && in_[at] <= '9'; };
        if (!digit(p)) return false;
        if (in_[p] == '0') ++p;
        else
            while (digit(p)) ++p;
        bool real = false;
        if (p < in_.size() && in_[p] == '.') {
            real = true;
            ++p;
            if (!digit(p)) return false;
            while (digit(p)) ++p;
        }
        if (p < in_.size() && (in_[p] == 'e' || in_[p] == 'E')) {
            real = true;
            ++p;
            if (p < in_.size() && (in_[p] == '+' || in_[p] == '-')) ++p;
            if (!digit(p)) return false;
            while (digit(p)) ++p;
        }
        pos_ = p;
        const char* first = in_.data() + start;
        const char* last = in_.data() + p;
        JsonView& v = nodes_[self];
        if (!real) {
            if (negative) {
                std::int64_t n = 0;
                if (std::from_chars(first, last, n).ec == std::errc()) {
                    v.kind_ = JsonView::Kind::Integer;
                    v.integer_ = n;
                    return true;
                }
            } else {
                std::uint64_t n = 0;
                if (std::from_chars(first, last, n).ec == std::errc()) {
                    v.kind_ = JsonView::Kind::Unsigned;
                    v.unsigned_ = n;
                    return true;
                }
            }
        }
        // Reals, and integers too large for 64 bits, as the general reader reads them.
        double d = 0;
        const auto r = std::from_chars(first, last, d);
        if (r.ec == std::errc::result_out_of_range) {
            // As the general reader: a value beyond a double's range is refused, one too small for it is zero.
            if (tooLarge(std::string_view(first, std::size_t(last - first)))) return false;
            d = negative ? -0.0 : 0.0;
        } else if (r.ec != std::errc()) {
            return false;
        }
        v.kind_ = JsonView::Kind::Real;
        v.real_ = d;
        return true;
    }
    }
}

bool JsonViewDocument::parse(std::string_view text) {
    in_ = text;
    pos_ = 0;
    nodes_.clear();
    children_.clear();
    keys_.clear();
    scratch_.clear();
    scratchKeys_.clear();
    const bool ok = value(0);
    if (!ok) {
        nodes_.clear();
        nodes_.emplace_back();
        return false;
    }
    skipSpace();
    if (pos_ != in_.size()) {
        nodes_.clear();
        nodes_.emplace_back();
        return false;
    }
    return true;
}
