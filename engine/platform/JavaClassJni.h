#pragma once

// The JNI side of JavaClass, for the few places that must hold JNI types themselves: the platform start-up that
// resolves classes and tests that load classes through a class loader of their own. Everything else uses
// JavaClass.h, which keeps jni.h out of the rest of the code.

#include <jni.h>

#include <string>

namespace engine::jni {

/// The JNI environment of the calling thread, attaching the thread to the VM when needed (it is detached when
/// the thread ends). Null when no VM is available; `error`, when given, then says why.
JNIEnv* currentEnv(std::string* error = nullptr);

/// Whether this process has started (or tried to start) its embedded VM; always true on Android.
bool vmStarted();

/// Makes `cls` the class that JavaClass::find(name) returns from now on; a global reference is kept.
void adoptClass(const std::string& name, JNIEnv* env, jclass cls);

/// Forgets what was found, adopted or failed under `name`, so the next find() looks again (tests).
void forgetClass(const std::string& name);

/// Text of the pending Java exception (its toString()), which is cleared; empty when none is pending.
std::string takeException(JNIEnv* env);

/// Resolves every name given to JavaClass::resolveAtLoad through `env`'s class loader, keeping each class or the
/// reason it failed (the game library's JNI_OnLoad).
void resolvePendingClasses(JNIEnv* env);

/// `name` with dots as slashes, the form FindClass wants.
std::string slashedName(const std::string& name);

}  // namespace engine::jni
