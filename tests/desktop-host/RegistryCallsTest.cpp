// The host table's static-call function over the host's registry: values cross in both
// directions with their types, and what the registry cannot answer is refused, not guessed.
#include <gtest/gtest.h>

#include <cstring>

#include "desktop/host/RegistryCalls.h"

namespace {

using engine::JValue;

HalmaNuviValue text(const char* s) {
    HalmaNuviValue v{};
    v.type = HALMA_NUVI_STRING;
    v.s = s;
    return v;
}

HalmaNuviValue number(int32_t i) {
    HalmaNuviValue v{};
    v.type = HALMA_NUVI_INT;
    v.i = i;
    return v;
}

HalmaNuviValue asked(HalmaNuviType type) {
    HalmaNuviValue v{};
    v.type = type;
    return v;
}

class RegistryCallsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registry.add("h/Names", "greet", "(Ljava/lang/String;I)Ljava/lang/String;",
                     [](const std::vector<JValue>& a) -> JValue {
                         return std::get<std::string>(a[0]) + " x" +
                                std::to_string(std::get<int32_t>(a[1]));
                     });
        registry.add("h/Names", "ready", "()Z", [](const auto&) -> JValue { return true; });
        registry.add("h/Names", "ratio", "()F", [](const auto&) -> JValue { return 0.5f; });
        // A handler that answers the wrong type.
        registry.add("h/Names", "broken", "()I", [](const auto&) -> JValue { return true; });
    }
    engine::StaticCallRegistry registry;
    desktop::RegistryCalls calls{registry};
};

TEST_F(RegistryCallsTest, answersCarryTheirTypeAndATextStaysReadableUntilTheNextCall) {
    const HalmaNuviValue args[] = {text("Ana"), number(3)};
    HalmaNuviValue result = asked(HALMA_NUVI_STRING);
    ASSERT_EQ(
        calls.call("h/Names", "greet", "(Ljava/lang/String;I)Ljava/lang/String;", args, 2, &result),
        1);
    EXPECT_STREQ(result.s, "Ana x3");

    HalmaNuviValue flag = asked(HALMA_NUVI_BOOLEAN);
    ASSERT_EQ(calls.call("h/Names", "ready", "()Z", nullptr, 0, &flag), 1);
    EXPECT_EQ(flag.i, 1);
    HalmaNuviValue real = asked(HALMA_NUVI_FLOAT);
    ASSERT_EQ(calls.call("h/Names", "ratio", "()F", nullptr, 0, &real), 1);
    EXPECT_FLOAT_EQ(real.f, 0.5f);
}

TEST_F(RegistryCallsTest, whatTheRegistryCannotAnswerIsRefused) {
    const HalmaNuviValue one[] = {number(1)};
    const HalmaNuviValue nullText[] = {text(nullptr)};
    const struct {
        const char* what;
        const char* classPath;
        const char* method;
        const char* signature;
        const HalmaNuviValue* args;
        int argCount;
        HalmaNuviType result;
    } cases[] = {
        {"no such class", "h/Other", "ready", "()Z", nullptr, 0, HALMA_NUVI_BOOLEAN},
        {"no such method", "h/Names", "steady", "()Z", nullptr, 0, HALMA_NUVI_BOOLEAN},
        {"another result type", "h/Names", "ready", "()I", nullptr, 0, HALMA_NUVI_INT},
        {"a signature its arguments do not make", "h/Names", "ready", "()Z", one, 1,
         HALMA_NUVI_BOOLEAN},
        {"a null text", "h/Names", "greet", "(Ljava/lang/String;)Ljava/lang/String;", nullText, 1,
         HALMA_NUVI_STRING},
        {"arguments missing", "h/Names", "ready", "()Z", nullptr, 2, HALMA_NUVI_BOOLEAN},
        {"a handler answering another type", "h/Names", "broken", "()I", nullptr, 0,
         HALMA_NUVI_INT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HalmaNuviValue result = asked(c.result);
        EXPECT_EQ(calls.call(c.classPath, c.method, c.signature, c.args, c.argCount, &result), 0);
    }
}

}  // namespace
