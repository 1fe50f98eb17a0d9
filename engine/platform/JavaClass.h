#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

/// An argument of a Java call: a `boolean`, or a `String` that may be null.
class JavaValue {
public:
    /// A Java `boolean`.
    JavaValue(bool value) : isBool(true), flag(value) {}
    /// A Java `String`; a null pointer gives a null String.
    JavaValue(const char* text) : isBool(false), flag(false) {
        if (text) this->text = std::string(text);
    }
    /// A Java `String`.
    JavaValue(std::string text) : isBool(false), flag(false), text(std::move(text)) {}
    /// A Java `String`.
    JavaValue(std::string_view text) : isBool(false), flag(false), text(std::string(text)) {}
    /// A Java `String`; nullopt gives a null String.
    JavaValue(std::optional<std::string> text) : isBool(false), flag(false), text(std::move(text)) {}
    /// A null Java `String`.
    JavaValue(std::nullptr_t) : isBool(false), flag(false) {}
    /// Numbers are not passed: this keeps 0 or 1 from turning into a boolean by accident.
    JavaValue(int) = delete;

    /// True for a `boolean`, false for a `String`.
    bool isBoolean() const { return isBool; }
    /// The `boolean` (false for a String).
    bool boolean() const { return flag; }
    /// The `String` (nullopt for null and for a boolean).
    const std::optional<std::string>& string() const { return text; }

private:
    bool isBool;
    bool flag;
    std::optional<std::string> text;
};

/// What a Java call gave: its value, or the text of the failure (a Java exception's `toString()`, or why no
/// Java VM or class was available). The error text is never empty.
template <typename T>
class JavaResult {
public:
    /// A successful result holding `value`.
    static JavaResult success(T value) { return JavaResult(std::move(value)); }
    /// A failed result; an empty `error` becomes "unknown Java failure".
    static JavaResult failure(std::string error) {
        return JavaResult(Failure{error.empty() ? std::string("unknown Java failure") : std::move(error)});
    }

    /// True when the call returned normally.
    bool ok() const { return state.index() == 0; }
    /// The value; only meaningful when ok().
    const T& value() const { return std::get<0>(state); }
    /// The failure text; empty when ok().
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state).text;
    }

private:
    struct Failure {
        std::string text;
    };
    explicit JavaResult(T value) : state(std::in_place_index<0>, std::move(value)) {}
    explicit JavaResult(Failure failure) : state(std::in_place_index<1>, std::move(failure)) {}
    std::variant<T, Failure> state;
};

/// Result of a call of a `void` method.
using JavaStatus = JavaResult<std::monostate>;

/// A Java class whose static methods native code calls, by JNI, from any thread.
///
/// A class is looked up once and kept as a global reference, so later calls never depend on the class loader of
/// the calling thread. That matters on Android: from a thread that native code attached, `FindClass` sees only
/// system classes, so app classes must be resolved where the app's class loader is in force (the game library's
/// `JNI_OnLoad`, see resolveAtLoad) and then found here. On desktop, where no plugin class can exist unless a
/// run brings one, an embedded Java VM is started only when asked for (WENDRIX_JVM=on in the environment), on
/// first use or by startInBackground, when a libjvm can be found (JAVA_HOME, then /usr/lib/jvm); otherwise
/// find() says the class cannot be obtained. Every Java exception is cleared and turned into a failed result; nothing
/// here throws.
class JavaClass {
public:
    /// The class with the binary name `name` ("a.b.C"): the one resolved at load or handed over earlier, else
    /// looked up now through the calling thread's class loader. Fails with the reason when it cannot be obtained.
    static JavaResult<JavaClass> find(std::string_view name);

    /// Asks for `name` to be resolved in the game library's `JNI_OnLoad` (Android), where the app's class loader
    /// is in force. Call it before the library is loaded, i.e. from a static initialiser; later calls resolve at
    /// once. Does nothing on desktop, where classes come from find() or are handed over.
    static void resolveAtLoad(std::string name);

    /// Desktop, when the VM is asked for: starts it now on a thread of its own, so that the app's start-up goes
    /// on meanwhile and a first call later waits only for what is left of the start. Does nothing on Android
    /// (the VM is the app's) or when the VM is not asked for.
    static void startInBackground();
    /// Whether this run has a Java VM to look classes up in, or is to start one (always on Android; on the
    /// desktop when asked for with WENDRIX_JVM=on). Without one, a class that cannot be obtained is expected.
    static bool vmExpected();

    /// Calls the static method `method` returning `boolean`, with `args` (its signature follows their types).
    JavaResult<bool> callStaticBoolean(std::string_view method, std::initializer_list<JavaValue> args = {}) const;
    /// Calls the static method `method` returning `String`; a null String gives nullopt.
    JavaResult<std::optional<std::string>> callStaticString(std::string_view method,
                                                            std::initializer_list<JavaValue> args = {}) const;
    /// Calls the static method `method` returning `void`.
    JavaStatus callStaticVoid(std::string_view method, std::initializer_list<JavaValue> args = {}) const;

    /// The binary name this class was found under.
    const std::string& name() const;

    /// Shared state of a class handle (defined with the JNI code).
    struct Handle;

private:
    explicit JavaClass(std::shared_ptr<Handle> handle) : handle(std::move(handle)) {}
    std::shared_ptr<Handle> handle;
};

}  // namespace engine
