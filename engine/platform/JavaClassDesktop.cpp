// Desktop side of JavaClass: an embedded Java VM, started on first use from a libjvm found at run time, so the
// game neither links nor needs a Java installation; without one every class "cannot be obtained".
#if !defined(__ANDROID__)

#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaClassJni.h"

#include "engine/core/Trace.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::jni {

namespace {

using CreateVm = jint (*)(JavaVM**, void**, void*);
using CreatedVms = jint (*)(JavaVM**, jsize, jsize*);

struct EmbeddedVm {
    JavaVM* vm = nullptr;
    std::string error;
};

std::vector<std::string> libjvmCandidates() {
    std::vector<std::string> candidates;
    auto addHome = [&](const std::string& home) {
        if (!home.empty()) candidates.push_back(home + "/lib/server/libjvm.so");
    };
    if (const char* home = std::getenv("JAVA_HOME")) addHome(home);
#if defined(WENDRIX_JDK_HOME)
    addHome(WENDRIX_JDK_HOME);
#endif
    addHome("/usr/lib/jvm/default-java");
    std::error_code ignored;
    std::vector<std::string> installed;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/jvm", ignored))
        installed.push_back(entry.path().string());
    std::sort(installed.begin(), installed.end());
    for (const std::string& home : installed) addHome(home);
    candidates.push_back("libjvm.so");  // the loader's own search path
    return candidates;
}

EmbeddedVm startVm() {
    TracePhase phase("jvm start");
    EmbeddedVm result;
    void* library = nullptr;
    for (const std::string& path : libjvmCandidates()) {
        if (path.find('/') != std::string::npos && !std::filesystem::exists(path)) continue;
        library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library) break;
    }
    if (!library) {
        result.error = "no Java VM is installed (no libjvm found under JAVA_HOME or /usr/lib/jvm)";
        return result;
    }
    auto created = reinterpret_cast<CreatedVms>(::dlsym(library, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<CreateVm>(::dlsym(library, "JNI_CreateJavaVM"));
    if (!created || !create) {
        result.error = "the libjvm found lacks the JNI invocation functions";
        return result;
    }
    jsize count = 0;
    if (created(&result.vm, 1, &count) == JNI_OK && count > 0) return result;  // someone else started one

    // The VM is created on a thread of its own, which then detaches and ends: the thread that creates a VM
    // becomes its main thread, and that should be neither the process's first thread (the VM dislikes its
    // stack) nor whichever game thread happened to call first.
    std::thread([&] {
        JavaVMOption options[] = {
            {const_cast<char*>("-Xrs"), nullptr},  // leave the process's signals (Ctrl-C, SIGTERM) to the game
            {const_cast<char*>("-XX:-UsePerfData"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_TRUE;
        JNIEnv* env = nullptr;
        jint status = create(&result.vm, reinterpret_cast<void**>(&env), &args);
        if (status != JNI_OK) {
            result.vm = nullptr;
            result.error = "the Java VM failed to start (JNI error " + std::to_string(status) + ")";
            return;
        }
        result.vm->DetachCurrentThread();
    }).join();
    return result;
}

std::atomic<bool> vmStarting{false};

const EmbeddedVm& embeddedVm() {
    static const EmbeddedVm vm = (vmStarting = true, startVm());
    return vm;
}

// A desktop game has no plugin class to find, and starting a VM costs tens of milliseconds and megabytes, so
// the VM starts only when asked for: WENDRIX_JVM=on (the bridge's tests, a run that brings a plugin).
// WENDRIX_JVM=off says so in the failure, for runs where one must not start (thread-sanitised runs). It is read
// until a VM has started, so a process can still turn it on.
enum class VmSwitch { NotAsked, On, Off };

VmSwitch vmSwitch() {
    if (vmStarting) return VmSwitch::On;
    const char* value = std::getenv("WENDRIX_JVM");
    if (!value) return VmSwitch::NotAsked;
    const std::string_view v(value);
    if (v == "on" || v == "1") return VmSwitch::On;
    return v == "off" ? VmSwitch::Off : VmSwitch::NotAsked;
}

// Detaches a thread that this code attached when the thread ends, so the VM does not keep a dead thread.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

}  // namespace

bool vmStarted() { return vmStarting; }

JNIEnv* currentEnv(std::string* error) {
    switch (vmSwitch()) {
        case VmSwitch::On:
            break;
        case VmSwitch::Off:
            if (error) *error = "the Java VM is switched off (WENDRIX_JVM=off)";
            return nullptr;
        case VmSwitch::NotAsked:
            if (error) *error = "no Java VM is started on the desktop unless asked for (WENDRIX_JVM=on)";
            return nullptr;
    }
    const EmbeddedVm& embedded = embeddedVm();
    if (!embedded.vm) {
        if (error) *error = embedded.error;
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = embedded.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    if (status == JNI_OK) return env;
    if (status == JNI_EDETACHED &&
        embedded.vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        thread_local AttachedThread attached;
        attached.vm = embedded.vm;
        return env;
    }
    if (error) *error = "the calling thread could not be attached to the Java VM";
    return nullptr;
}

}  // namespace engine::jni

bool engine::JavaClass::vmExpected() { return engine::jni::vmSwitch() == engine::jni::VmSwitch::On; }

void engine::JavaClass::startInBackground() {
    using namespace engine::jni;
    if (vmSwitch() != VmSwitch::On) return;
    // The function-local static makes a caller that comes early wait for this start rather than make a second.
    std::thread([] { (void)embeddedVm(); }).detach();
}

#endif
