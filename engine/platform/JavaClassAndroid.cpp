// Android side of JavaClass: the JNI environment comes from SDL, which attaches the calling thread when needed
// and detaches it when the thread ends; app classes are resolved in JNI_OnLoad, the one moment native code runs
// under the app's class loader.
#if defined(__ANDROID__)

#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaClassJni.h"

#include <SDL_system.h>

namespace engine::jni {

JNIEnv* currentEnv(std::string* error) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env && error) *error = "no JNI environment for the calling thread";
    return env;
}

bool vmStarted() { return true; }

}  // namespace engine::jni

void engine::JavaClass::startInBackground() {}
bool engine::JavaClass::vmExpected() { return true; }

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_VERSION_1_6;
    engine::jni::resolvePendingClasses(env);
    return JNI_VERSION_1_6;
}

#endif
