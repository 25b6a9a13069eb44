/*
 * Cuts JSON text into pieces by walking it once with a moving position, handing back views instead
 * of copies. members() and elements() each run their own Cursor: they check the outer brackets and
 * the commas, and let value() step over whatever lies between. The returned values point into the
 * caller's text, so that text must outlive them; keys are decoded and copied. A structural
 * mismatch throws with the byte offset, so no partial list comes back.
 */
#include "state/snapshot_scanner.h"

#include <nlohmann/json.hpp>

namespace SnapshotScanner {
namespace {
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    void expect(char c) {
        skipSpace();
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++pos_;
    }
    bool accept(char c) {
        skipSpace();
        if (peek() != c) return false;
        ++pos_;
        return true;
    }

    // The raw text of one JSON value; nested content is only bracket-matched.
    std::string_view value() {
        skipSpace();
        const std::size_t start = pos_;
        const char c = peek();
        if (c == '"') {
            skipString();
        } else if (c == '{' || c == '[') {
            skipNested();
        } else if (c == '\0') {
            fail("expected a value");
        } else {
            // A number, true, false or null runs up to the next delimiter without being checked,
            // so 12x passes here. An empty run is refused below: in [1,] the second call starts on
            // the closing bracket.
            while (!atEnd() && text_[pos_] != ',' && text_[pos_] != '}' && text_[pos_] != ']' && text_[pos_] != ' ' &&
                   text_[pos_] != '\n' && text_[pos_] != '\r' && text_[pos_] != '\t')
                ++pos_;
            if (pos_ == start) fail("expected a value");
        }
        return text_.substr(start, pos_ - start);
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw Error("snapshot text: " + what + " at offset " + std::to_string(pos_));
    }

private:
    void skipString() {
        ++pos_;  // opening quote
        while (!atEnd()) {
            const char c = text_[pos_++];
            // The character after a backslash is skipped unseen, so an escaped quote does not end
            // the text.
            if (c == '\\') {
                if (atEnd()) break;
                ++pos_;
            } else if (c == '"') {
                return;
            }
        }
        fail("unterminated text");
    }
    void skipNested() {
        // The closing brackets still owed, innermost last: [{}] pushes two, pops two and stops.
        // value() enters here only on an opening bracket, so the stack is filled before the loop
        // condition is first tested.
        std::vector<char> closers;
        do {
            const char c = text_[pos_];
            // Quoted text is stepped over whole, so brackets inside it do not count.
            if (c == '"') {
                skipString();
                continue;
            }
            if (c == '{') closers.push_back('}');
            else if (c == '[') closers.push_back(']');
            else if (c == '}' || c == ']') {
                if (closers.empty() || closers.back() != c) fail("mismatched bracket");
                closers.pop_back();
            }
            ++pos_;
        } while (!closers.empty() && !atEnd());
        if (!closers.empty()) fail("unterminated value");
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};
}  // namespace

std::vector<Member> members(std::string_view text) {
    Cursor in(text);
    std::vector<Member> out;
    in.expect('{');
    if (!in.accept('}')) {
        do {
            in.skipSpace();
            if (in.peek() != '"') in.fail("expected a key");
            const std::string_view keyText = in.value();
            // Parsing the quoted key resolves its escapes. With exceptions off, bad text gives a
            // discarded value, which the next line turns into an Error.
            const auto key = nlohmann::json::parse(keyText, nullptr, false);
            if (!key.is_string()) in.fail("invalid key");
            in.expect(':');
            out.push_back({key.get<std::string>(), in.value()});
        } while (in.accept(','));
        in.expect('}');
    }
    in.skipSpace();
    if (!in.atEnd()) in.fail("text after the snapshot");
    return out;
}

std::vector<std::string_view> elements(std::string_view arrayText) {
    Cursor in(arrayText);
    std::vector<std::string_view> out;
    in.expect('[');
    if (!in.accept(']')) {
        do {
            out.push_back(in.value());
        } while (in.accept(','));
        in.expect(']');
    }
    in.skipSpace();
    if (!in.atEnd()) in.fail("text after the list");
    return out;
}

bool isNull(std::string_view valueText) { return valueText == "null"; }
}  // namespace SnapshotScanner
