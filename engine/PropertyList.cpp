/*
 * Turns property-list XML into a tree of PlistValue in a single forward pass, with no tag tree in
 * between. PropertyList::parse hands the text to a Reader, whose document() checks the plist
 * wrapper and calls value(); value() calls dict() or array(), and these call value() again for
 * their entries. All of them share one read position, so each step has to start where the one
 * before it stopped. A failure travels back up as false, with its message in the caller's error
 * string. The numbers in brace strings take a separate path, which shares only readNumber with the
 * real elements.
 */
#include "engine/PropertyList.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/FloatText.h"

namespace engine {

namespace {

// A number written as C writes it ("0.5", "-3", "+1e2"), read the same whatever the process's
// locale: a host may have set one whose decimal separator is a comma (a Java VM sets the user's).
// Answers where the number ends, or `p` when none starts there.
const char* readNumber(const char* p, const char* last, double& value) {
    const char* start = (p < last && *p == '+') ? p + 1 : p;
    const char* end = engine::readDecimal(start, last, value);
    // Compares with `start`, not `p`: for a lone "+" the reading ends at p + 1, and answering that
    // would look like a number one character long.
    return end == start ? p : end;
}

}  // namespace

// The pointer leads into this value's own map, so it is good only while the entry stays there. A
// value that is not a dictionary answers nullptr just as a missing key does, so lookups need no
// type check first.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type != Type::DICT) return nullptr;
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

// Reading `real` serves integers too, because the reader stores an integer element in both fields.
// Text is not converted: a string "5" gives 0.
double PlistValue::number() const {
    if (type == Type::INTEGER || type == Type::REAL) return real;
    return 0.0;
}

bool PlistValue::truth() const {
    switch (type) {
        case Type::BOOLEAN:
            return boolean;
        case Type::INTEGER:
        case Type::REAL:
            return real != 0.0;
        case Type::STRING:
            // Only this exact spelling counts, so "YES", "1" and "True" are all false.
            return text == "true";
        default:
            return false;
    }
}

namespace {

// A small recursive-descent reader over the element structure of the document.
class Reader {
  public:
    // Keeps a reference, so the text must outlive the reader.
    explicit Reader(const std::string& xml) : xml_(xml) {}

    bool document(PlistValue& out, std::string& error) {
        skipMisc();
        std::string name;
        bool selfClosing = false;
        if (!openTag(name, selfClosing)) return fail(error, "no root element");
        if (name != "plist") return fail(error, "root element is not <plist>");
        if (selfClosing) return fail(error, "empty <plist>");
        skipMisc();
        if (!value(out, error)) return false;
        skipMisc();
        if (!closeTag("plist")) return fail(error, "</plist> expected");
        // Whatever follows the closing tag is not looked at.
        return true;
    }

  private:
    bool fail(std::string& error, const std::string& what) {
        // The first message wins, since it is the most exact: after "bad entity" inside a key,
        // dict() also reports "</key> expected", which is dropped here. This needs `error` to be
        // empty when parsing begins.
        if (error.empty()) error = what + " at offset " + std::to_string(pos_);
        return false;
    }

    bool atEnd() const { return pos_ >= xml_.size(); }
    // compare() throws when the position is past the end, so pos_ may reach xml_.size() but must
    // never exceed it; at the end itself this is simply false.
    bool startsWith(const char* text) const { return xml_.compare(pos_, strlen(text), text) == 0; }

    void skipSpace() {
        while (!atEnd() && std::isspace(static_cast<unsigned char>(xml_[pos_]))) ++pos_;
    }

    // Whitespace, comments, processing instructions and declarations.
    void skipMisc() {
        for (;;) {
            skipSpace();
            // Must be tested before "<!", which also matches a comment but would stop at the first
            // '>' inside it, as in "<!-- a > b -->". An unclosed comment swallows the rest, and
            // the next tag expected then fails.
            if (startsWith("<!--")) {
                std::size_t end = xml_.find("-->", pos_ + 4);
                pos_ = end == std::string::npos ? xml_.size() : end + 3;
            } else if (startsWith("<?")) {
                std::size_t end = xml_.find("?>", pos_ + 2);
                pos_ = end == std::string::npos ? xml_.size() : end + 2;
            } else if (startsWith("<!")) {
                std::size_t end = xml_.find('>', pos_ + 2);
                pos_ = end == std::string::npos ? xml_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // "<name attr=...>" or "<name/>"; attributes are skipped.
    bool openTag(std::string& name, bool& selfClosing) {
        if (atEnd() || xml_[pos_] != '<' || startsWith("</")) return false;
        std::size_t end = xml_.find('>', pos_);
        if (end == std::string::npos) return false;
        std::size_t nameStart = pos_ + 1;
        std::size_t nameEnd = nameStart;
        while (nameEnd < end && !std::isspace(static_cast<unsigned char>(xml_[nameEnd])) &&
               xml_[nameEnd] != '/')
            ++nameEnd;
        name = xml_.substr(nameStart, nameEnd - nameStart);
        // The name loop stops at '/', so "<true/>" gives the name "true", and the slash just
        // before '>' marks it as closed.
        selfClosing = xml_[end - 1] == '/';
        pos_ = end + 1;
        return !name.empty();
    }

    // On a mismatch the tag stays unread, with only the space and comments before it skipped.
    // dict() and array() rely on this: they try their closing tag first and, failing that, read an
    // entry from the same place. "</dict >" matches too.
    bool closeTag(const std::string& name) {
        skipMisc();
        if (!startsWith("</")) return false;
        std::size_t end = xml_.find('>', pos_);
        if (end == std::string::npos) return false;
        std::string found = xml_.substr(pos_ + 2, end - pos_ - 2);
        while (!found.empty() && std::isspace(static_cast<unsigned char>(found.back())))
            found.pop_back();
        if (found != name) return false;
        pos_ = end + 1;
        return true;
    }

    // Character data up to the next tag, entities decoded.
    bool text(std::string& out, std::string& error) {
        out.clear();
        while (!atEnd() && xml_[pos_] != '<') {
            char c = xml_[pos_];
            if (c != '&') {
                out += c;
                ++pos_;
                continue;
            }
            std::size_t semi = xml_.find(';', pos_);
            // Leaves room for nine characters between '&' and ';', enough for "#x10FFFF", and
            // keeps a stray '&' from pairing with a distant semicolon.
            if (semi == std::string::npos || semi - pos_ > 10) return fail(error, "bad entity");
            std::string entity = xml_.substr(pos_ + 1, semi - pos_ - 1);
            pos_ = semi + 1;
            if (entity == "amp")
                out += '&';
            else if (entity == "lt")
                out += '<';
            else if (entity == "gt")
                out += '>';
            else if (entity == "quot")
                out += '"';
            else if (entity == "apos")
                out += '\'';
            else if (entity.size() > 1 && entity[0] == '#') {
                long code = entity[1] == 'x' ? std::strtol(entity.c_str() + 2, nullptr, 16)
                                             : std::strtol(entity.c_str() + 1, nullptr, 10);
                appendUtf8(out, code);
            } else {
                return fail(error, "unknown entity &" + entity + ";");
            }
        }
        // Running out of input is no error here; the caller's closeTag() then fails and reports
        // it.
        return true;
    }

    // Adds nothing for a code outside Unicode's range. For example 0xE9 takes two bytes: 0xC0 | 3
    // = 0xC3, then 0x80 | 0x29 = 0xA9.
    static void appendUtf8(std::string& out, long code) {
        if (code < 0 || code > 0x10FFFF) return;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool value(PlistValue& out, std::string& error) {
        // Bounds the recursion through dict() and array(), so deep input fails instead of
        // exhausting the stack: the root counts as 1, and a 65th level is refused. Error returns
        // skip the decrement, which is harmless as they end the parse.
        if (++depth_ > 64) return fail(error, "nesting too deep");
        std::string name;
        bool selfClosing = false;
        if (!openTag(name, selfClosing)) return fail(error, "value element expected");
        out = PlistValue{};
        bool ok = true;
        if (name == "true" || name == "false") {
            out.type = PlistValue::Type::BOOLEAN;
            out.boolean = name == "true";
            if (!selfClosing && !closeTag(name)) ok = fail(error, "</" + name + "> expected");
        } else if (name == "dict") {
            out.type = PlistValue::Type::DICT;
            ok = selfClosing || dict(out, error);
        } else if (name == "array") {
            out.type = PlistValue::Type::ARRAY;
            ok = selfClosing || array(out, error);
        } else if (name == "string" || name == "integer" || name == "real" || name == "data" ||
                   name == "date") {
            if (!selfClosing) {
                ok = text(out.text, error) &&
                     (closeTag(name) || fail(error, "</" + name + "> expected"));
            }
            if (name == "integer") {
                out.type = PlistValue::Type::INTEGER;
                // Skips leading space and stops at the first character that is no digit, so "12px"
                // gives 12 and an empty element 0.
                out.integer = std::strtoll(out.text.c_str(), nullptr, 10);
                out.real = static_cast<double>(out.integer);
            } else if (name == "real") {
                out.type = PlistValue::Type::REAL;
                out.real = 0.0;
                // readNumber expects the number at once, so leading space is stepped over first;
                // the terminating zero stops the loop on blank text. Without a number, `real`
                // keeps the 0.0 set above.
                const char* first = out.text.c_str();
                while (std::isspace(static_cast<unsigned char>(*first))) ++first;
                readNumber(first, out.text.c_str() + out.text.size(), out.real);
                out.integer = static_cast<int64_t>(out.real);
            } else {
                out.type = PlistValue::Type::STRING;
            }
        } else {
            ok = fail(error, "unknown element <" + name + ">");
        }
        --depth_;
        return ok;
    }

    bool dict(PlistValue& out, std::string& error) {
        for (;;) {
            skipMisc();
            if (closeTag("dict")) return true;
            std::string name;
            bool selfClosing = false;
            if (!openTag(name, selfClosing) || name != "key") return fail(error, "<key> expected");
            std::string key;
            if (!selfClosing && (!text(key, error) || !closeTag("key")))
                return fail(error, "</key> expected");
            skipMisc();
            PlistValue entry;
            if (!value(entry, error)) return false;
            // A repeated key replaces the earlier entry.
            out.dict[key] = std::move(entry);
        }
    }

    bool array(PlistValue& out, std::string& error) {
        for (;;) {
            skipMisc();
            if (closeTag("array")) return true;
            PlistValue entry;
            if (!value(entry, error)) return false;
            out.array.push_back(std::move(entry));
        }
    }

    const std::string& xml_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

bool PropertyList::parse(const std::string& xml, PlistValue& out, std::string& error) {
    error.clear();
    Reader reader(xml);
    PlistValue result;
    if (!reader.document(result, error)) return false;
    // Moved only after success, so a failed parse leaves the caller's `out` as it was.
    out = std::move(result);
    return true;
}

// Everything between numbers is a separator, and nesting is flattened: "{{1,2},{3,-4.5}}" gives 1,
// 2, 3, -4.5.
std::vector<double> PropertyList::numbersIn(const std::string& braces) {
    std::vector<double> numbers;
    const char* p = braces.c_str();
    const char* last = p + braces.size();
    while (*p) {
        if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+' || *p == '.') {
            double v = 0.0;
            const char* end = readNumber(p, last, v);
            if (end != p) {
                numbers.push_back(v);
                p = end;
                continue;
            }
        }
        // Also passes a sign or dot that starts no number, which would otherwise hold the loop in
        // place.
        ++p;
    }
    return numbers;
}

}  // namespace engine
