/*
 * Checks how C++ values turn into JNI signatures and how a typed call reaches a static Java method
 * through whichever host is installed. The registry used as host finds a handler by class path,
 * method name and the signature built from the arguments and the asked result type. Whatever goes
 * wrong on the way, the caller gets the empty value of the type it asked for, and a log line tells
 * why. The host is process-wide state, so the fixture installs a new registry before each test and
 * removes it afterwards.
 */
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "engine/StaticCall.h"

namespace {

using engine::JType;
using engine::JValue;
using engine::StaticCall;
using engine::StaticCallRegistry;
using enginetest::LogCapture;

constexpr const char* WRAPPER = "com/brelolab/library/FirebaseWrapper";

// The argument codes are joined in order inside the parentheses and the result code follows. For
// example {"a", 1} with VOID gives "Ljava/lang/String;" and "I" inside, then "V". The explicit
// std::string and int32_t choose which alternative the JValue holds, and that alternative decides
// the code.
TEST(StaticCall, signatureIsBuiltFromTheTypes) {
    const struct {
        std::vector<JValue> args;
        JType result;
        const char* expected;
    } cases[] = {
        {{}, JType::VOID, "()V"},
        {{}, JType::BOOLEAN, "()Z"},
        {{}, JType::INT, "()I"},
        {{}, JType::FLOAT, "()F"},
        {{}, JType::STRING, "()Ljava/lang/String;"},
        {{std::string("a"), int32_t{1}}, JType::VOID, "(Ljava/lang/String;I)V"},
        {{std::string("a"), std::string("b")},
         JType::VOID,
         "(Ljava/lang/String;Ljava/lang/String;)V"},
        {{true, 1.5f, int32_t{0}}, JType::BOOLEAN, "(ZFI)Z"},
        {{std::string(), std::string(), std::string(), std::string()},
         JType::STRING,
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
         "Ljava/lang/String;"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::jniSignature(c.args, c.result), c.expected);
}

TEST(StaticCall, typesAndEmptyValues) {
    EXPECT_EQ(engine::typeOf(JValue{}), JType::VOID);
    EXPECT_EQ(engine::typeOf(JValue{true}), JType::BOOLEAN);
    EXPECT_EQ(engine::typeOf(JValue{int32_t{3}}), JType::INT);
    EXPECT_EQ(engine::typeOf(JValue{2.0f}), JType::FLOAT);
    EXPECT_EQ(engine::typeOf(JValue{std::string("x")}), JType::STRING);
    // Equality of JValue covers the held type as well as the value, so a false would not pass for
    // an int 0 here.
    EXPECT_EQ(engine::emptyValue(JType::BOOLEAN), JValue{false});
    EXPECT_EQ(engine::emptyValue(JType::INT), JValue{int32_t{0}});
    EXPECT_EQ(engine::emptyValue(JType::FLOAT), JValue{0.0f});
    EXPECT_EQ(engine::emptyValue(JType::STRING), JValue{std::string()});
    EXPECT_EQ(engine::emptyValue(JType::VOID), JValue{});
}

class StaticCallFacility : public ::testing::Test {
  protected:
    void SetUp() override {
        registry = std::make_shared<StaticCallRegistry>();
        StaticCall::setHost(registry);
    }
    // Clearing the host keeps handlers of one test from answering calls made in the next.
    void TearDown() override { StaticCall::setHost(nullptr); }
    std::shared_ptr<StaticCallRegistry> registry;
};

TEST_F(StaticCallFacility, registeredHandlerGetsTheArgumentsAndAnswers) {
    std::vector<JValue> seen;
    // The handler refers to a local of the test but stays in the registry until the fixture goes,
    // so it must not be called after the test body has ended.
    registry->add(WRAPPER, "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                  [&](const std::vector<JValue>& args) {
                      seen = args;
                      return JValue{};
                  });
    registry->add("com/brelolab/library/BreloGMSWrapper", "isGMSAvailable", "()Z",
                  [](const std::vector<JValue>&) { return JValue{true}; });
    // std::get throws if another type is held. The "(I)" in the signature is what guarantees an
    // int32_t at index 0.
    registry->add(WRAPPER, "name", "(I)Ljava/lang/String;", [](const std::vector<JValue>& args) {
        return JValue{"n" + std::to_string(std::get<int32_t>(args[0]))};
    });
    registry->add(WRAPPER, "scale", "(F)F", [](const std::vector<JValue>& args) {
        return JValue{std::get<float>(args[0]) * 2};
    });

    StaticCall::callVoid(WRAPPER, "logEvent", {std::string("Button"), std::string("Play")});
    EXPECT_EQ(seen, (std::vector<JValue>{std::string("Button"), std::string("Play")}));
    EXPECT_TRUE(StaticCall::callBool("com/brelolab/library/BreloGMSWrapper", "isGMSAvailable"));
    EXPECT_EQ(StaticCall::callString(WRAPPER, "name", {int32_t{7}}), "n7");
    // 1.25 and 2.5 are exact in binary, so plain equality is enough.
    EXPECT_EQ(StaticCall::callFloat(WRAPPER, "scale", {1.25f}), 2.5f);
}

TEST_F(StaticCallFacility, missingClassOrMethodAnswersEmptyAndLogs) {
    // With one method registered, each row below misses by a single part of the key: the class,
    // the name or the argument types.
    registry->add(WRAPPER, "present", "()Z",
                  [](const std::vector<JValue>&) { return JValue{true}; });
    const struct {
        const char* classPath;
        const char* method;
        std::vector<JValue> args;
        const char* logged;
    } cases[] = {
        {"com/brelolab/library/Missing", "present", {}, "class not found"},
        {WRAPPER, "absent", {}, "method not found"},
        // Same name, different argument types: a different Java method.
        {WRAPPER, "present", {int32_t{1}}, "method not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.classPath) + "." + c.method);
        // A new capture for each row starts the line count at zero. The five calls below must then
        // leave five lines, one each.
        LogCapture log;
        EXPECT_FALSE(StaticCall::callBool(c.classPath, c.method, c.args));
        EXPECT_EQ(StaticCall::callInt(c.classPath, c.method, c.args), 0);
        EXPECT_EQ(StaticCall::callFloat(c.classPath, c.method, c.args), 0.0f);
        EXPECT_EQ(StaticCall::callString(c.classPath, c.method, c.args), "");
        StaticCall::callVoid(c.classPath, c.method, c.args);
        EXPECT_EQ(log.lines.size(), 5u);
        EXPECT_TRUE(log.contains(c.logged));
    }
    // The same method asked for another result type is another signature, so it is missing too.
    EXPECT_EQ(StaticCall::callInt(WRAPPER, "present"), 0);
}

TEST_F(StaticCallFacility, answerOfTheWrongTypeBecomesTheEmptyValue) {
    // A host that ignores the asked type must not crash the caller.
    class Careless : public engine::StaticCallHost {
      public:
        JValue call(const std::string&, const std::string&, const std::vector<JValue>&,
                    JType) override {
            return JValue{std::string("surprise")};
        }
    };
    StaticCall::setHost(std::make_shared<Careless>());
    LogCapture log;
    // The host answers with a string, yet the caller sees the int's empty value.
    EXPECT_EQ(StaticCall::callInt(WRAPPER, "x"), 0);
    EXPECT_FALSE(StaticCall::callBool(WRAPPER, "x"));
    EXPECT_TRUE(log.contains("answered String where int was asked"));
}

TEST_F(StaticCallFacility, removedClassAndMissingHostAnswerEmpty) {
    registry->add(WRAPPER, "count", "()I",
                  [](const std::vector<JValue>&) { return JValue{int32_t{4}}; });
    EXPECT_EQ(StaticCall::callInt(WRAPPER, "count"), 4);
    registry->removeClass(WRAPPER);
    // Opened after the successful call, so the two lines counted at the end belong to the removed
    // class and to the absent host.
    LogCapture log;
    EXPECT_EQ(StaticCall::callInt(WRAPPER, "count"), 0);
    StaticCall::setHost(nullptr);
    EXPECT_EQ(StaticCall::host(), nullptr);
    EXPECT_EQ(StaticCall::callString(WRAPPER, "count"), "");
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
