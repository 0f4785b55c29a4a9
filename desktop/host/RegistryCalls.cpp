/*
 * Answers a static call from the game by turning its plain arguments into engine values, checking
 * them against the signature it names and running the matching method of the registry. The checks
 * on the input all come before the registered method runs; the type of its answer can only be
 * checked afterwards. A text answer is kept in the object, which is why it lasts only until a
 * later text answer replaces it.
 */
#include "desktop/host/RegistryCalls.h"

#include <vector>

#include "engine/Log.h"

namespace desktop {

namespace {

// VOID is accepted here but not by toJValue: a call may return nothing, while an argument must
// carry a value. An unknown type leaves `out` untouched.
bool toJType(int type, engine::JType& out) {
    switch (type) {
        case HALMA_NUVI_VOID:
            out = engine::JType::VOID;
            return true;
        case HALMA_NUVI_BOOLEAN:
            out = engine::JType::BOOLEAN;
            return true;
        case HALMA_NUVI_INT:
            out = engine::JType::INT;
            return true;
        case HALMA_NUVI_FLOAT:
            out = engine::JType::FLOAT;
            return true;
        case HALMA_NUVI_STRING:
            out = engine::JType::STRING;
            return true;
    }
    return false;
}

bool toJValue(const HalmaNuviValue& value, engine::JValue& out) {
    switch (value.type) {
        case HALMA_NUVI_BOOLEAN:
            out = value.i != 0;
            return true;
        case HALMA_NUVI_INT:
            out = value.i;
            return true;
        case HALMA_NUVI_FLOAT:
            out = value.f;
            return true;
        case HALMA_NUVI_STRING:
            if (value.s == nullptr) return false;
            out = std::string(value.s);
            return true;
        default:
            return false;
    }
}

}  // namespace

int RegistryCalls::call(const char* classPath, const char* method, const char* signature,
                        const HalmaNuviValue* args, int argCount, HalmaNuviValue* result) {
    if (classPath == nullptr || method == nullptr || signature == nullptr || result == nullptr ||
        argCount < 0 || (argCount > 0 && args == nullptr))
        return 0;
    // The caller fills in result->type before the call: it is the type being asked for, and it
    // becomes the return part of the signature.
    engine::JType resultType;
    if (!toJType(result->type, resultType)) return 0;
    std::vector<engine::JValue> values(static_cast<std::size_t>(argCount));
    for (int i = 0; i < argCount; ++i) {
        if (!toJValue(args[i], values[i])) return 0;
    }
    // The signature the game names must be the one its arguments make: the registry finds
    // methods by the latter.
    if (engine::jniSignature(values, resultType) != signature) {
        // For example, an INT and a STRING argument with a BOOLEAN result make
        // (ILjava/lang/String;)Z, so a call that names (I)Z ends here.
        engine::log("host: %s.%s%s does not match its arguments", classPath, method, signature);
        return 0;
    }
    if (!registry_.has(classPath, method, signature)) return 0;
    const engine::JValue answer = registry_.call(classPath, method, values, resultType);
    // The method has already run here, so this 0 does not mean that nothing happened.
    if (engine::typeOf(answer) != resultType) return 0;
    if (const auto* flag = std::get_if<bool>(&answer)) {
        result->i = *flag ? 1 : 0;
    } else if (const auto* number = std::get_if<int32_t>(&answer)) {
        result->i = *number;
    } else if (const auto* real = std::get_if<float>(&answer)) {
        result->f = *real;
    } else if (const auto* text = std::get_if<std::string>(&answer)) {
        // The local answer dies on return, so the pointer handed out must point into the member's
        // copy.
        answerText_ = *text;
        result->s = answerText_.c_str();
    }
    return 1;
}

}  // namespace desktop
