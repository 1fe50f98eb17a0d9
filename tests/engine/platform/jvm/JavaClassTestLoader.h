#pragma once

// Loads test classes the way a phone's app classes behave for native threads: through a class loader of their
// own, which JNI's FindClass never consults. A bridge that looks a class up late therefore fails here as it
// would on a phone; one that keeps the class it was handed works.

#include "engine/platform/JavaClassJni.h"

#include <cstdlib>
#include <string>

/// Loads `className` from the class folder `classDirectory` through a new URLClassLoader and hands it to
/// JavaClass (engine::jni::adoptClass). Returns an empty text on success, else what failed.
inline std::string adoptThroughOwnLoader(const std::string& className, const std::string& classDirectory) {
    // A desktop process starts its VM only when asked; a test program run by hand asks here (an explicit
    // WENDRIX_JVM=off stays).
    ::setenv("WENDRIX_JVM", "on", 0);
    std::string error;
    JNIEnv* env = engine::jni::currentEnv(&error);
    if (!env) return error;
    if (env->PushLocalFrame(16) != 0) return engine::jni::takeException(env);
    auto fail = [&]() {
        std::string text = engine::jni::takeException(env);
        env->PopLocalFrame(nullptr);
        return text.empty() ? std::string("lookup failed") : text;
    };

    jclass fileClass = env->FindClass("java/io/File");
    if (!fileClass) return fail();
    jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                                  env->NewStringUTF(classDirectory.c_str()));
    if (!file) return fail();
    jobject uri = env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    if (!uri) return fail();
    jobject url = env->CallObjectMethod(uri, env->GetMethodID(env->GetObjectClass(uri), "toURL", "()Ljava/net/URL;"));
    if (!url) return fail();
    jclass urlClass = env->FindClass("java/net/URL");
    jobjectArray urls = env->NewObjectArray(1, urlClass, url);
    if (!urls) return fail();

    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    if (!loaderClass) return fail();
    // No parent but the bootstrap loader: the class path's loader never sees these classes.
    jobject loader = env->NewObject(
        loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V"), urls,
        nullptr);
    if (!loader) return fail();

    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID forName =
        env->GetStaticMethodID(classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    auto cls = static_cast<jclass>(
        env->CallStaticObjectMethod(classClass, forName, env->NewStringUTF(className.c_str()), JNI_TRUE, loader));
    if (!cls) return fail();
    engine::jni::adoptClass(className, env, cls);
    env->PopLocalFrame(nullptr);
    return {};
}
