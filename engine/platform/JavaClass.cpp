/*
 * Calls static Java methods through JNI and turns results and exceptions into JavaResult values. A
 * process-wide registry maps class names to shared handles: resolvePendingClasses fills it with
 * the names queued by resolveAtLoad, adoptClass adds classes handed over, and find answers from it
 * or looks the class up on the calling thread. The callStatic methods all go through invoke, which
 * builds the signature, finds the method ID and converts arguments and result. The registry and
 * each handle have their own mutex, and class and method lookups run outside them.
 */
#include "engine/platform/JavaClass.h"

#include "engine/platform/JavaClassJni.h"

#include <fmt/format.h>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

// Shared by the registry and every JavaClass copy, so a copy still works after forgetClass has
// dropped the registry entry.
struct JavaClass::Handle {
    std::string name;
    jclass cls = nullptr;  // global reference, kept for the life of the process

    std::mutex mutex;
    std::unordered_map<std::string, jmethodID> methods;  // key: name + signature
};

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<JavaClass::Handle>> classes;
    std::unordered_map<std::string, std::string> failures;  // names that could not be resolved at load
    std::vector<std::string> pending;                       // names to resolve at load
    bool loaded = false;                                    // JNI_OnLoad has run
};

// Built on first use, because resolveAtLoad is meant to be called from static initialisers, whose
// order across source files is not fixed.
Registry& registry() {
    static Registry instance;
    return instance;
}

// Java strings are UTF-16; JNI's "UTF" functions use a modified UTF-8 that differs from standard UTF-8 outside
// the basic plane, so texts are converted here. Broken sequences become U+FFFD rather than failing the call.
std::u16string toUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The default for a bad byte: one U+FFFD, after which decoding resumes at the very next
        // byte.
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (lead < 0x80) {
            cp = lead;
        } else if (lead >= 0xC2 && lead < 0xF5) {
            // Leads C0 and C1 could only begin overlong forms, and F5 upwards would exceed
            // U+10FFFF, so the range above excludes them.
            length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // Keeps the lead's payload bits: mask 0x1F, 0x0F or 0x07 for length 2, 3 or 4. For E2
            // 82 AC the value goes 0x2, 0x82, 0x20AC.
            char32_t value = lead & (0x3F >> (length - 1));
            bool valid = i + length <= text.size();
            for (std::size_t k = 1; valid && k < length; ++k) {
                unsigned char next = static_cast<unsigned char>(text[i + k]);
                valid = (next & 0xC0) == 0x80;
                value = (value << 6) | (next & 0x3F);
            }
            // Indexed by length, this rejects overlong forms: E0 80 80 decodes to 0, below the
            // 0x800 that three bytes must reach. Surrogates are refused as well.
            static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
            if (valid && value >= smallest[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
                cp = value;
            else
                length = 1;
        }
        i += length;
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, whose top bits
            // 0x3D give D83D and low bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Does not check for surrogates or values above U+10FFFF; toUtf8 replaces lone surrogates before
// calling. U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The string must not be null; callers test for that first.
std::string toUtf8(JNIEnv* env, jstring text) {
    jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) return {};
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t unit = chars[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // extra increment then skips the low half.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (chars[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            // A surrogate without its partner has no valid UTF-8 form.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    env->ReleaseStringChars(text, chars);
    return out;
}

// Keeps the local references of one call in a frame of its own: threads that native code attached never return
// to Java, so their local references would otherwise pile up until the thread ends.
class LocalFrame {
public:
    // A failed push leaves a Java exception pending, which callers collect with takeException
    // after checking ok(). The destructor then pops nothing.
    explicit LocalFrame(JNIEnv* env) : env(env), pushed(env->PushLocalFrame(16) == 0) {}
    ~LocalFrame() {
        if (pushed) env->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return pushed; }

private:
    JNIEnv* env;
    bool pushed;
};

std::shared_ptr<JavaClass::Handle> makeHandle(const std::string& name, JNIEnv* env, jclass local) {
    auto handle = std::make_shared<JavaClass::Handle>();
    handle->name = name;
    // The local reference ends with its frame, while a global one can be used later and from other
    // threads.
    handle->cls = static_cast<jclass>(env->NewGlobalRef(local));
    return handle->cls ? handle : nullptr;
}

// The type comes from the argument's kind, so a null String still counts as String. Arguments true
// and "a" with result "V" give "(ZLjava/lang/String;)V".
std::string signatureOf(std::initializer_list<JavaValue> args, std::string_view result) {
    std::string signature = "(";
    for (const JavaValue& arg : args) signature += arg.isBoolean() ? "Z" : "Ljava/lang/String;";
    signature += ")";
    signature += result;
    return signature;
}

// Looks the method up once per signature; method ids stay valid while the class is referenced.
jmethodID methodId(JNIEnv* env, JavaClass::Handle& handle, std::string_view method, const std::string& signature) {
    std::string key = std::string(method) + signature;
    {
        std::lock_guard lock(handle.mutex);
        auto found = handle.methods.find(key);
        if (found != handle.methods.end()) return found->second;
    }
    // Runs unlocked because JNI may run the class's static initialiser here. Two threads may both
    // look the method up; emplace then keeps the first entry. A failure is not cached and leaves
    // its exception pending for the caller.
    jmethodID id = env->GetStaticMethodID(handle.cls, std::string(method).c_str(), signature.c_str());
    if (!id) return nullptr;
    std::lock_guard lock(handle.mutex);
    handle.methods.emplace(key, id);
    return id;
}

// Runs one static call: attaches the thread, converts the arguments, calls `call(env, cls, id, values)` and
// turns any Java exception into a failure. `convert(env, raw)` makes the result while its local refs still live.
template <typename T, typename Call, typename Convert>
JavaResult<T> invoke(JavaClass::Handle& handle, std::string_view method, std::initializer_list<JavaValue> args,
                     std::string_view resultSignature, Call call, Convert convert) {
    std::string error;
    JNIEnv* env = jni::currentEnv(&error);
    if (!env) return JavaResult<T>::failure(error);
    // Declared before any local reference is made, so every return below releases them all.
    LocalFrame frame(env);
    if (!frame.ok()) return JavaResult<T>::failure(jni::takeException(env));

    std::string signature = signatureOf(args, resultSignature);
    jmethodID id = methodId(env, handle, method, signature);
    if (!id) return JavaResult<T>::failure(jni::takeException(env));

    std::vector<jvalue> values;
    values.reserve(args.size());
    for (const JavaValue& arg : args) {
        // Starts zeroed, so a null String needs no branch of its own and is passed as a null
        // reference.
        jvalue value{};
        if (arg.isBoolean()) {
            value.z = arg.boolean() ? JNI_TRUE : JNI_FALSE;
        } else if (arg.string()) {
            std::u16string text = toUtf16(*arg.string());
            // Takes an explicit length, so a zero character inside the text does not cut it short.
            value.l = env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
            if (!value.l) return JavaResult<T>::failure(jni::takeException(env));
        }
        values.push_back(value);
    }

    auto raw = call(env, handle.cls, id, values.data());
    // Must come before convert: with an exception pending the raw result means nothing, and most
    // JNI calls are not allowed.
    if (env->ExceptionCheck()) return JavaResult<T>::failure(jni::takeException(env));
    return JavaResult<T>::success(convert(env, raw));
}

}  // namespace

namespace jni {

// FindClass wants "a/b/C" where callers write "a.b.C".
std::string slashedName(const std::string& name) {
    std::string slashed = name;
    for (char& c : slashed)
        if (c == '.') c = '/';
    return slashed;
}

std::string takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the text is read, because calling toString with an exception pending is not
    // allowed. The local reference taken above keeps the throwable alive.
    env->ExceptionClear();
    std::string text = "Java exception whose text could not be read";
    jclass object = env->FindClass("java/lang/Object");
    jmethodID toString = object ? env->GetMethodID(object, "toString", "()Ljava/lang/String;") : nullptr;
    jstring description = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    // toString can itself throw; that second exception is dropped and the default text stays.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (description) {
        text = toUtf8(env, description);
    }
    // Released by hand since callers such as resolvePendingClasses have no LocalFrame around them.
    if (description) env->DeleteLocalRef(description);
    if (object) env->DeleteLocalRef(object);
    env->DeleteLocalRef(thrown);
    return text;
}

void adoptClass(const std::string& name, JNIEnv* env, jclass cls) {
    auto handle = makeHandle(name, env, cls);
    if (!handle) return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Replaces an earlier class of the same name for later find calls; JavaClass objects already
    // given out keep their old handle.
    r.classes[name] = std::move(handle);
    r.failures.erase(name);
}

// Drops a recorded failure too, so the next find performs a fresh lookup.
void forgetClass(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.classes.erase(name);
    r.failures.erase(name);
}

void resolvePendingClasses(JNIEnv* env) {
    std::vector<std::string> names;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // The swap and the flag share one lock, so a concurrent resolveAtLoad either queues its
        // name in time or sees loaded and resolves it itself. The lookups wait until after
        // unlocking, as adoptClass takes the same non-recursive mutex.
        names.swap(r.pending);
        r.loaded = true;
    }
    for (const std::string& name : names) {
        jclass local = env->FindClass(slashedName(name).c_str());
        if (!local) {
            // The exception has to be cleared before the next FindClass in the loop.
            std::string error = takeException(env);
            Registry& r = registry();
            std::lock_guard lock(r.mutex);
            // Later find calls return this reason without trying again from a thread whose class
            // loader may not know the class.
            r.failures[name] = error;
            continue;
        }
        adoptClass(name, env, local);
        env->DeleteLocalRef(local);
    }
}

}  // namespace jni

JavaResult<JavaClass> JavaClass::find(std::string_view name) {
    std::string key(name);
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto found = r.classes.find(key);
        if (found != r.classes.end()) return JavaResult<JavaClass>::success(JavaClass(found->second));
        auto failed = r.failures.find(key);
        // A failure at load stands until adoptClass or forgetClass removes it.
        if (failed != r.failures.end()) return JavaResult<JavaClass>::failure(failed->second);
    }

    std::string error;
    JNIEnv* env = jni::currentEnv(&error);
    if (!env) return JavaResult<JavaClass>::failure(fmt::format("class {} cannot be obtained: {}", key, error));
    LocalFrame frame(env);
    if (!frame.ok()) return JavaResult<JavaClass>::failure(jni::takeException(env));
    jclass local = env->FindClass(jni::slashedName(key).c_str());
    // Unlike a failure at load, this one is not recorded, so a later call may succeed from another
    // thread.
    if (!local) return JavaResult<JavaClass>::failure(jni::takeException(env));
    auto handle = makeHandle(key, env, local);
    if (!handle) return JavaResult<JavaClass>::failure(jni::takeException(env));

    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto [entry, inserted] = r.classes.emplace(key, handle);
    if (!inserted) env->DeleteGlobalRef(handle->cls);  // another thread found it first; keep one reference
    // Uses the entry in the map, which is the other thread's handle if that one got there first.
    return JavaResult<JavaClass>::success(JavaClass(entry->second));
}

void JavaClass::resolveAtLoad(std::string name) {
#if defined(__ANDROID__)
    bool loaded;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        loaded = r.loaded;
        if (!loaded) r.pending.push_back(name);
    }
    // Called after the lock is released, because find locks the same mutex. The result is dropped,
    // but a class that was found stays in the registry.
    if (loaded) (void)find(name);
#else
    (void)name;
#endif
}

JavaResult<bool> JavaClass::callStaticBoolean(std::string_view method, std::initializer_list<JavaValue> args) const {
    // JNI matches the return type exactly, so a method returning a boxed Boolean is not found with
    // "Z".
    return invoke<bool>(
        *handle, method, args, "Z",
        [](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
            return env->CallStaticBooleanMethodA(cls, id, values);
        },
        [](JNIEnv*, jboolean raw) { return raw == JNI_TRUE; });
}

JavaResult<std::optional<std::string>> JavaClass::callStaticString(std::string_view method,
                                                                   std::initializer_list<JavaValue> args) const {
    return invoke<std::optional<std::string>>(
        *handle, method, args, "Ljava/lang/String;",
        [](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
            return static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values));
        },
        [](JNIEnv* env, jstring raw) -> std::optional<std::string> {
            // A null String is a successful result, and toUtf8 cannot take one.
            if (!raw) return std::nullopt;
            return toUtf8(env, raw);
        });
}

JavaStatus JavaClass::callStaticVoid(std::string_view method, std::initializer_list<JavaValue> args) const {
    return invoke<std::monostate>(
        *handle, method, args, "V",
        [](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
            env->CallStaticVoidMethodA(cls, id, values);
            // Gives invoke a value to store, since it keeps the raw result in a variable and void
            // cannot be one.
            return 0;
        },
        [](JNIEnv*, int) { return std::monostate{}; });
}

// The reference stays valid as long as something still holds the handle.
const std::string& JavaClass::name() const { return handle->name; }

}  // namespace engine
