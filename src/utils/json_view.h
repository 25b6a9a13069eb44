#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A read-only JSON tree over a text, parsed in one pass into buffers that are reused from one
// text to the next: opening large books decodes hundreds of thousands of stored records, and a
// tree of separately allocated nodes per record costs more than the rest of the decoding. Texts
// and keys stay views into the parsed text, unescaped only when read. Numbers are told apart as
// the general reader tells them: non-negative integers, negative integers and reals.
class JsonView {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Real, Text, Array, Object };

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool is_boolean() const { return kind_ == Kind::Boolean; }
    bool is_string() const { return kind_ == Kind::Text; }
    bool is_array() const { return kind_ == Kind::Array; }
    bool is_object() const { return kind_ == Kind::Object; }
    bool is_number_float() const { return kind_ == Kind::Real; }
    bool is_number_unsigned() const { return kind_ == Kind::Unsigned; }
    bool is_number_integer() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }

    bool boolean() const { return integer_ != 0; }
    std::int64_t integer() const { return integer_; }
    std::uint64_t unsignedInteger() const { return unsigned_; }
    double real() const { return real_; }
    QString text() const;
    // The text as it stands in the parsed text, when it has no escapes (then it is the text's UTF-8).
    std::optional<std::string_view> plainText() const {
        return kind_ == Kind::Text && !escaped_ ? std::optional<std::string_view>(text_) : std::nullopt;
    }

    // Elements of an array, members of an object.
    std::size_t size() const { return count_; }
    const JsonView& element(std::size_t i) const;
    QString key(std::size_t i) const;
    const JsonView& value(std::size_t i) const { return element(i); }
    // The member under a key, or null (`end()`), as the general reader's find.
    const JsonView* find(std::string_view key) const;
    const JsonView* end() const { return nullptr; }

private:
    friend class JsonViewDocument;
    const class JsonViewDocument* doc_ = nullptr;
    // Whether no key of an object is written twice (then a found key is the one that counts).
    bool keysUnique() const;
    enum class KeyState : std::uint8_t { Unknown, Unique, MayRepeat };

    Kind kind_ = Kind::Null;
    bool escaped_ = false;
    mutable KeyState keys_ = KeyState::Unknown;
    std::uint32_t first_ = 0;  // first child in the document's child list
    std::uint32_t count_ = 0;
    mutable std::uint32_t hint_ = 0;  // where the next key is likely: members are read in written order
    std::string_view text_;
    union {
        std::int64_t integer_ = 0;
        std::uint64_t unsigned_;
        double real_;
    };
};

// One parsed text; parse again to reuse the buffers.
class JsonViewDocument {
public:
    static constexpr int maxDepth = 512;  // as the general reader

    // False when the text is not one JSON value (or nests deeper than `maxDepth`).
    bool parse(std::string_view text);
    const JsonView& root() const { return nodes_.front(); }

private:
    friend class JsonView;
    struct Key {
        std::string_view text;
        bool escaped;
    };
    bool value(int depth);
    bool string(std::string_view& out, bool& escaped);
    void skipSpace();

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<JsonView> nodes_;
    std::vector<std::uint32_t> children_;  // node indices, each container's contiguous
    std::vector<Key> keys_;                // beside children_, for object members
    std::vector<std::uint32_t> scratch_;
    std::vector<Key> scratchKeys_;
};

// Texts that several threads' shares found repeated, one copy of each for all of them; it lives as
// long as the threads that read with it, and is safe to use from each of them at once.
class JsonTextPool {
public:
    JsonTextPool();
    ~JsonTextPool();
    JsonTextPool(const JsonTextPool&) = delete;
    JsonTextPool& operator=(const JsonTextPool&) = delete;

private:
    friend class JsonTextShare;
    // The pool's copy of a text, or a null text.
    QString find(std::uint64_t hash, std::string_view utf8);
    // The pool's copy of a text, which is `mine` when it had none.
    QString add(std::uint64_t hash, std::string_view utf8, const QString& mine);
    struct Shards;
    std::unique_ptr<Shards> shards_;
};

// While one is alive on a thread, the short texts that thread reads through `JsonView` (texts and
// keys) come from a table of the texts it read last, so that one value repeated over many records
// (an item's name on every line that sells it, a state, a unit, a party) is held once, in one
// shared QString, instead of once per record. The table is small and fixed (a text that does not
// repeat soon is simply replaced), and it lets go of its texts when it ends; the records keep
// theirs. With a pool, a text seen again is taken from the pool, so that threads reading the same
// books share one copy too.
class JsonTextShare {
public:
    explicit JsonTextShare(JsonTextPool* pool = nullptr);
    ~JsonTextShare();
    JsonTextShare(const JsonTextShare&) = delete;
    JsonTextShare& operator=(const JsonTextShare&) = delete;

    // The one on this thread, or none.
    static JsonTextShare* current();
    // The text of these UTF-8 bytes (well-formed, as the parser checked), shared when it was seen.
    QString text(std::string_view utf8);

    static constexpr std::size_t longest = 48;  // longer texts are rarely repeated
    std::size_t hits() const { return hits_; }
    std::size_t misses() const { return misses_; }

private:
    struct Table;
    std::unique_ptr<Table> table_;
    JsonTextPool* pool_ = nullptr;
    JsonTextShare* outer_ = nullptr;
    std::size_t hits_ = 0, misses_ = 0;
};

// Whether the text is well-formed UTF-8 (RFC 3629), the rule both JSON readers apply to texts.
bool isWellFormedUtf8(std::string_view text);

// The text of an escaped JSON string body, unescaped (the escapes were checked when parsing).
std::string unescapeJsonText(std::string_view raw);
