#pragma once
// The calls the JVM check can drive by name. Each part of the bridge registers its rows from its
// own source file, so adding a part adds a file here and a table on the Java side.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

struct ExportedCall {
    const char* name;
    // Runs the call with its arguments as text and answers the result as text: "void", "true",
    // "false", a number, or the string itself.
    std::function<std::string(const std::vector<std::string>& args)> run;
};

std::vector<ExportedCall>& exportedCalls();

struct RegisterExportedCalls {
    RegisterExportedCalls(std::initializer_list<ExportedCall> rows) {
        for (const ExportedCall& row : rows) exportedCalls().push_back(row);
    }
};

// A part of the bridge whose callbacks change state the library does not note itself adds a
// reporter: each takeEffects() appends what every reporter answers, unless it answers "".
using EffectReporter = std::function<std::string()>;
std::vector<EffectReporter>& effectReporters();

struct RegisterEffectReporter {
    explicit RegisterEffectReporter(EffectReporter reporter) {
        effectReporters().push_back(std::move(reporter));
    }
};

inline std::string answerText(bool value) {
    return value ? "true" : "false";
}
inline std::string answerText(int value) {
    return std::to_string(value);
}
