#pragma once
#include <QString>
#include <cstdint>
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
    Kind kind_ = Kind::Null;
    bool escaped_ = false;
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

// Whether the text is well-formed UTF-8 (RFC 3629), the rule both JSON readers apply to texts.
bool isWellFormedUtf8(std::string_view text);

// The text of an escaped JSON string body, unescaped (the escapes were checked when parsing).
std::string unescapeJsonText(std::string_view raw);
