#pragma once
// PropertyList: the XML property-list format texture packers write (dict, array, string,
// integer, real, true, false; data and date are read as strings).
//
//   engine::PlistValue root;
//   std::string error;
//   if (engine::PropertyList::parse(xmlText, root, error)) {
//       const engine::PlistValue* frames = root.find("frames");   // nullptr when absent
//   }
//
// Only the element structure is understood: comments, the XML declaration and a DOCTYPE are
// skipped, the five standard entities and numeric character references are decoded.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct PlistValue {
    enum class Type { NONE, STRING, INTEGER, REAL, BOOLEAN, DICT, ARRAY };
    Type type = Type::NONE;
    std::string text;  // STRING; also the literal of INTEGER and REAL
    int64_t integer = 0;
    double real = 0.0;  // REAL, and INTEGER converted
    bool boolean = false;
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    // A dict entry, or nullptr when this is not a dict or has no such key.
    const PlistValue* find(const std::string& key) const;
    // The value as a number (integer or real); 0 for anything else.
    double number() const;
    // True for <true/>, a non-zero number or the string "true".
    bool truth() const;
};

class PropertyList {
  public:
    // Parses a whole document; the value inside <plist> becomes `out`. On failure `error` says
    // what was wrong and where.
    static bool parse(const std::string& xml, PlistValue& out, std::string& error);

    // The numbers of a packer's brace notation in order: "{{1,2},{3,4}}" gives 1 2 3 4.
    static std::vector<double> numbersIn(const std::string& braces);
};

}  // namespace engine
