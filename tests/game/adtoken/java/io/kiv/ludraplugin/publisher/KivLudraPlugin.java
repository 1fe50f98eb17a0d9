package io.kiv.ludraplugin.publisher;

/** Test stand-in of the ad network's plugin: records every call, answers queries, and throws on demand. */
public final class KivLudraPlugin {
    private static final StringBuilder calls = new StringBuilder();
    private static String failure = null;
    private static boolean initialized = true;
    private static String debugInfo = "plugin debug info";

    private static synchronized void record(String call) {
        if (failure != null) throw new IllegalStateException(failure);
        calls.append(call).append('\n');
    }

    private static String quoted(String text) {
        return text == null ? "null" : "\"" + text + "\"";
    }

    public static boolean isInitialized() {
        record("isInitialized()");
        return initialized;
    }

    public static void setHasUserConsent(boolean hasUserConsent) { record("setHasUserConsent(" + hasUserConsent + ")"); }

    public static void setDoNotSell(boolean doNotSell) { record("setDoNotSell(" + doNotSell + ")"); }

    public static void setTestMode(boolean enabled) { record("setTestMode(" + enabled + ")"); }

    public static void setVerboseLogging(boolean enabled) { record("setVerboseLogging(" + enabled + ")"); }

    public static void setExtraParameter(String key, String value) {
        record("setExtraParameter(" + quoted(key) + ", " + quoted(value) + ")");
    }

    public static void setExtraParameters(String json) { record("setExtraParameters(" + json + ")"); }

    public static String logSdkDebugInfo() {
        record("logSdkDebugInfo()");
        return debugInfo;
    }

    // Test controls, called by the tests directly.

    /** Every later plugin call throws an IllegalStateException with `message`; null stops it. */
    public static synchronized void failWith(String message) { failure = message; }

    /** What isInitialized and logSdkDebugInfo answer. */
    public static synchronized void answer(boolean isInitialized, String info) {
        initialized = isInitialized;
        debugInfo = info;
    }

    /** The calls since the last take, one a line. */
    public static synchronized String takeCalls() {
        String text = calls.toString();
        calls.setLength(0);
        return text;
    }
}
