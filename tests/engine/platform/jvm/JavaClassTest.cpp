/*
 * Exercises calls from C++ into static Java methods: class lookup, argument and result conversion,
 * exceptions, threads and the behaviour without a VM. The tests that need a VM hand a probe class
 * over through a separate class loader, call it, and compare either the returned value or the log
 * of calls that the probe keeps. That log is shared by the whole process, so a test that checks it
 * empties it first. The last test needs a process in which no VM has started and changes an
 * environment variable while it runs.
 */
#include "engine/platform/JavaClass.h"

#include "tests/engine/platform/jvm/JavaClassTestLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using engine::JavaClass;

namespace {

constexpr const char* probeName = "wendrix.probe.JavaClassProbe";

// The probe class, loaded once per process through a class loader of its own.
JavaClass probe() {
    // A static local runs the handover once even when several threads arrive together; later calls
    // only repeat the lookup by name.
    static const std::string adopted = adoptThroughOwnLoader(probeName, WENDRIX_JAVA_PROBE_CLASSES);
    EXPECT_EQ(adopted, "");
    auto found = JavaClass::find(probeName);
    EXPECT_TRUE(found.ok()) << found.error();
    return found.value();
}

// Reading the log also empties it, so tests call this once up front to discard what earlier calls
// left behind. A failed call or a null text gives "<no calls>", which matches no expected log.
std::string takeCalls() {
    auto calls = probe().callStaticString("takeCalls");
    EXPECT_TRUE(calls.ok()) << calls.error();
    return calls.ok() && calls.value() ? *calls.value() : "<no calls>";
}

}  // namespace

// A class that only its own loader knows cannot be found by name from native code; once handed over, it is
// found by name from any thread, including threads that the JVM has never seen.
TEST(JvmJavaClass, FindsOnlyClassesItWasHandedWhenNotOnTheClassPath) {
    // Another test in the same process may already have handed the class over, so it is forgotten
    // first to make the lookup fail.
    engine::jni::forgetClass(probeName);
    auto late = JavaClass::find(probeName);
    ASSERT_FALSE(late.ok());
    // The error names the class in JNI's slash form, although the lookup was given dots.
    EXPECT_NE(late.error().find("wendrix/probe/JavaClassProbe"), std::string::npos) << late.error();

    // Calls the loader directly instead of `probe()`, whose one-time handover may already have run
    // and would not be repeated after `forgetClass`.
    ASSERT_EQ(adoptThroughOwnLoader(probeName, WENDRIX_JAVA_PROBE_CLASSES), "");
    std::string fromThread;
    std::thread([&] {
        auto found = JavaClass::find(probeName);
        if (!found.ok()) {
            fromThread = found.error();
            return;
        }
        auto result = found.value().callStaticBoolean("negate", {false});
        // negate(false) must come back as true; a successful call with the wrong value leaves a
        // text other than "ok". The join below makes `fromThread` readable without a lock.
        fromThread = result.ok() && result.value() ? "ok" : result.error();
    }).join();
    EXPECT_EQ(fromThread, "ok");
}

TEST(JvmJavaClass, PassesArgumentsByTheirJavaTypes) {
    JavaClass cls = probe();
    takeCalls();
    EXPECT_TRUE(cls.callStaticVoid("flag", {true}).ok());
    EXPECT_TRUE(cls.callStaticVoid("flag", {false}).ok());
    EXPECT_TRUE(cls.callStaticVoid("texts", {"key", std::string("value")}).ok());
    // A nullptr and an empty optional both arrive as a Java null, while "" stays a real String of
    // length zero; the expected log tells them apart.
    EXPECT_TRUE(cls.callStaticVoid("texts", {std::string_view("k"), nullptr}).ok());
    EXPECT_TRUE(cls.callStaticVoid("texts", {std::optional<std::string>{}, ""}).ok());
    EXPECT_EQ(takeCalls(),
              "flag(boolean true)\n"
              "flag(boolean false)\n"
              "texts(String \"key\", String \"value\")\n"
              "texts(String \"k\", String null)\n"
              "texts(String null, String \"\")\n");

    struct Case {
        bool first;
        std::optional<std::string> second;
        bool expected;
    };
    for (const Case& c : {Case{true, "x", true}, Case{true, std::nullopt, false}, Case{false, "x", false}}) {
        auto result = cls.callStaticBoolean("bothSet", {c.first, c.second});
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(result.value(), c.expected);
    }
}

// Texts cross as real UTF-16: characters outside the basic plane are two Java chars, not JNI's modified UTF-8.
TEST(JvmJavaClass, ReturnsTextsAndNullStrings) {
    JavaClass cls = probe();
    struct Case {
        std::optional<std::string> text;
        std::string units;
    };
    // The third text is one two-byte and one four-byte UTF-8 character. In UTF-16 the first takes
    // one unit and the second a surrogate pair, so the count is 3. For a null String the probe
    // answers with the text "null".
    const Case cases[] = {{"plain", "5"}, {"", "0"}, {"\xC3\xA9\xF0\x9F\x98\x80", "3"}, {std::nullopt, "null"}};
    for (const Case& c : cases) {
        auto echoed = cls.callStaticString("echo", {c.text});
        ASSERT_TRUE(echoed.ok()) << echoed.error();
        EXPECT_EQ(echoed.value(), c.text);
        auto units = cls.callStaticString("units", {c.text});
        ASSERT_TRUE(units.ok()) << units.error();
        EXPECT_EQ(units.value(), c.units);
    }
    // A broken UTF-8 byte is replaced, not passed on or turned into a failure.
    auto broken = cls.callStaticString("echo", {"a\xFF"
                                                "b"});
    ASSERT_TRUE(broken.ok()) << broken.error();
    // EF BF BD is the replacement character U+FFFD in UTF-8. The literals are split because a hex
    // escape takes in every hex digit that follows, and 'b' is one.
    EXPECT_EQ(broken.value(),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(JvmJavaClass, TurnsJavaExceptionsAndMissingMethodsIntoFailures) {
    JavaClass cls = probe();
    struct Case {
        const char* what;
        std::string error;
    };
    // The calls run in this order while the array is built, so each one after the first also shows
    // that the failure before it left nothing pending. The C++ argument type picks the Java
    // signature: "true" is text, so flag(String) is looked up and flag(boolean) is not found. The
    // result type counts as well, which is why negate fails when a String is asked for.
    const Case cases[] = {
        {"boolean", cls.callStaticBoolean("failingFlag").error()},
        {"String", cls.callStaticString("failingText", {"text failure"}).error()},
        {"void", cls.callStaticVoid("failingVoid", {true}).error()},
        {"missing method", cls.callStaticVoid("noSuchMethod").error()},
        {"wrong argument type", cls.callStaticVoid("flag", {"true"}).error()},
        {"wrong result type", cls.callStaticString("negate", {true}).error()},
    };
    // Matched to `cases` by index, so both arrays must keep the same order. Each text only has to
    // occur somewhere in the error.
    const char* expected[] = {
        "java.lang.IllegalStateException: probe failure",
        "java.lang.UnsupportedOperationException: text failure",
        "java.lang.ArithmeticException: void failure true",
        "java.lang.NoSuchMethodError: noSuchMethod",
        "java.lang.NoSuchMethodError: static Lwendrix/probe/JavaClassProbe;.flag(Ljava/lang/String;)V",
        "java.lang.NoSuchMethodError: static Lwendrix/probe/JavaClassProbe;.negate(Z)Ljava/lang/String;"};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(cases[i].error.find(expected[i]), std::string::npos) << cases[i].what << ": " << cases[i].error;

    // Each exception was cleared: the next call on the same thread works.
    auto after = cls.callStaticBoolean("negate", {true});
    ASSERT_TRUE(after.ok()) << after.error();
    EXPECT_FALSE(after.value());
}

TEST(JvmJavaClass, AcceptsCallsFromManyThreads) {
    JavaClass cls = probe();
    takeCalls();
    constexpr int threads = 4;
    constexpr int callsPerThread = 300;
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < callsPerThread; ++i) {
                // Only flag adds a line to the probe's log; echo returns its text and is checked
                // directly.
                if (!cls.callStaticVoid("flag", {i % 2 == 0}).ok()) ++failures;
                auto echoed = cls.callStaticString("echo", {std::to_string(i)});
                if (!echoed.ok() || echoed.value() != std::to_string(i)) ++failures;
            }
        });
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(failures.load(), 0);
    std::string calls = takeCalls();
    // 4 threads * 300 calls give 1200 lines. A lower count would mean that concurrent calls lost
    // entries, even though each call reported success.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), threads * callsPerThread);
}

// Not a Jvm test: it needs no VM and runs everywhere, tsan included.
// A desktop process starts no VM unless asked for (WENDRIX_JVM=on): neither by default nor when switched off.
TEST(JavaClassWithoutVm, ClassesCannotBeObtainedAndNothingThrows) {
    // What is checked here is the state before any VM exists, so the test has nothing to say once
    // another test has started one.
    if (engine::jni::vmStarted()) GTEST_SKIP() << "this process already started its Java VM";
    const char* before = std::getenv("WENDRIX_JVM");
    // Copied into a string because setenv and unsetenv may invalidate the pointer that getenv
    // returned.
    const std::string kept = before ? before : "";
    struct Case {
        const char* value;  // null: not set
        const char* why;
    };
    // "yes" gives the same message as an unset variable: a value other than "on" does not count as
    // asking for the VM.
    for (const Case& c : {Case{"off", "the Java VM is switched off (WENDRIX_JVM=off)"},
                          Case{nullptr, "no Java VM is started on the desktop unless asked for (WENDRIX_JVM=on)"},
                          Case{"yes", "no Java VM is started on the desktop unless asked for (WENDRIX_JVM=on)"}}) {
        if (c.value)
            ::setenv("WENDRIX_JVM", c.value, 1);
        else
            ::unsetenv("WENDRIX_JVM");
        engine::jni::forgetClass("java.lang.String");
        // The background start must obey the setting too; the `vmStarted` check at the end of the
        // loop covers both this call and the lookup.
        JavaClass::startInBackground();
        auto found = JavaClass::find("java.lang.String");
        ASSERT_FALSE(found.ok());
        EXPECT_EQ(found.error(), std::string("class java.lang.String cannot be obtained: ") + c.why)
            << (c.value ? c.value : "(not set)");
        EXPECT_FALSE(engine::jni::vmStarted());
    }
    // Puts back the caller's setting, keeping "not set" distinct from an empty value, since later
    // tests in the process read the same variable.
    if (before)
        ::setenv("WENDRIX_JVM", kept.c_str(), 1);
    else
        ::unsetenv("WENDRIX_JVM");
}
