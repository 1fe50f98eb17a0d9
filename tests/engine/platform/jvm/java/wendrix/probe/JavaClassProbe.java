package wendrix.probe;

/** Static methods for the JNI bridge tests: records what reaches it and answers or throws on demand. */
public final class JavaClassProbe {
    private static final StringBuilder calls = new StringBuilder();

    private static synchronized void record(String call) {
        calls.append(call).append('\n');
    }

    private static String quoted(String text) {
        return text == null ? "null" : "\"" + text + "\"";
    }

    public static void flag(boolean value) { record("flag(boolean " + value + ")"); }

    public static void texts(String first, String second) {
        record("texts(String " + quoted(first) + ", String " + quoted(second) + ")");
    }

    public static boolean negate(boolean value) { return !value; }

    public static boolean bothSet(boolean first, String second) { return first && second != null; }

    public static String echo(String text) { return text; }

    /** UTF-16 length, so a test can tell real UTF-16 from JNI's modified UTF-8. */
    public static String units(String text) { return text == null ? "null" : Integer.toString(text.length()); }

    public static boolean failingFlag() { throw new IllegalStateException("probe failure"); }

    public static String failingText(String text) { throw new UnsupportedOperationException(text); }

    public static void failingVoid(boolean value) { throw new ArithmeticException("void failure " + value); }

    public static synchronized String takeCalls() {
        String text = calls.toString();
        calls.setLength(0);
        return text;
    }
}
