/*
 * Turns the text of a script into a list of actions, one per line that is neither blank nor a #
 * comment, and supplies the JSON comparisons and message texts that go with its conditions. A line
 * is cut into words, the first word picks a branch, and the branch reads the rest through one
 * shared cursor with small helpers for times, values and conditions. Words the cursor has not
 * passed by the end are an error. Nothing is carried out here: the result is plain data, and the
 * first bad line ends the parse with a message and no list.
 */
#include "SimScript.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

bool isOp(const std::string& t) {
    return t == "=" || t == "==" || t == "!=" || t == "<" || t == "<=" || t == ">" || t == ">=";
}

// Splits a line into words; a "quoted string" and a balanced {...} or [...] are one word each.
std::optional<std::vector<std::string>> words(const std::string& line, std::string& error) {
    // Quotes and brackets stay in the word so that value() can parse it as JSON later. They group
    // only at the start of a word: a="b c" comes out as two words.
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (line[i] == '{' || line[i] == '[') {
            int depth = 0;
            bool inString = false;
            // Depth counts braces and brackets together and ignores those inside a string, so
            // {"a": "}"} ends at its last brace. Whether the kinds pair up is left to the JSON
            // parse.
            for (; i < n; ++i) {
                const char c = line[i];
                if (inString) {
                    if (c == '\\')
                        ++i;
                    else if (c == '"')
                        inString = false;
                } else if (c == '"') {
                    inString = true;
                } else if (c == '{' || c == '[') {
                    ++depth;
                } else if (c == '}' || c == ']') {
                    if (--depth == 0) {
                        ++i;
                        break;
                    }
                }
            }
            if (depth != 0) {
                error = "an unclosed { or [";
                return std::nullopt;
            }
        } else if (line[i] == '"') {
            for (++i; i < n && line[i] != '"'; ++i)
                if (line[i] == '\\') ++i;
            // A backslash as the last character also lands here, since skipping what it escapes
            // moves i past the end.
            if (i >= n) {
                error = "an unclosed quote";
                return std::nullopt;
            }
            ++i;
        } else {
            while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        }
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A value word: JSON when it reads as JSON (numbers, true, "text", {...}), else the bare word as text.
nlohmann::ordered_json value(const std::string& word) {
    // The false argument turns exceptions off, so text that is no JSON comes back as a discarded
    // value. The word 3 becomes a number, "3" in quotes a string, and Home the string Home.
    auto parsed = nlohmann::ordered_json::parse(word, nullptr, false);
    if (!parsed.is_discarded()) return parsed;
    return word;
}

// The whole text has to be one finite number. from_chars stops at the first character it cannot
// use, so the pointer test rejects 12px; it also accepts inf and nan, which isfinite rejects.
bool number(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "2s", "2.5", "2 s", "90f", "90 frames"; consumes the unit word when it stands alone.
bool duration(const std::vector<std::string>& w, std::size_t& i, SimDuration& out) {
    if (i >= w.size()) return false;
    std::string t = w[i];
    std::string unit;
    // Peels the letters off the end: 90f becomes 90 and f, while 2.5 keeps an empty unit.
    while (!t.empty() && std::isalpha(static_cast<unsigned char>(t.back()))) {
        unit.insert(unit.begin(), t.back());
        t.pop_back();
    }
    double v = 0;
    if (!number(t, v) || v < 0) return false;
    ++i;
    // The next word is taken just when it is a known unit; anything else stays unread for the
    // caller.
    if (unit.empty() && i < w.size() && (w[i] == "s" || w[i] == "frames" || w[i] == "frame" || w[i] == "f"))
        unit = w[i++];
    if (unit.empty() || unit == "s") {
        // A frame count of -1 marks a time in seconds. Frames(), Describe() and the background
        // action tell the two kinds apart by that sign.
        out = {v, -1};
        return true;
    }
    if (unit == "f" || unit == "frames" || unit == "frame") {
        if (v != std::floor(v)) return false;
        out = {0.0, static_cast<int>(v)};
        return true;
    }
    return false;
}

}  // namespace

// Rounds to the nearest step instead of cutting off: with dt = 1/60 as a float, 0.1 s divides to
// just under 6 and still gives 6, not 5. The minimum applies to counted frames too. dt must not be
// zero.
int SimDuration::Frames(float dt, int least) const {
    const int n = frames >= 0 ? frames : static_cast<int>(std::lround(seconds / static_cast<double>(dt)));
    return std::max(n, least);
}

std::string SimDuration::Describe() const {
    return frames >= 0 ? fmt::format("{} frames", frames) : fmt::format("{:g} s", seconds);
}

// Rebuilds the text from the parsed fields, so defaults show up: a bare journal {...} reads as
// count >= 1, and a string value appears in its JSON quotes.
std::string SimCondition::Describe() const {
    switch (kind) {
        case Kind::Screen:
            return "screen " + subject;
        case Kind::Active:
            return "active " + subject;
        case Kind::Setting:
            return fmt::format("setting {} {} {}", subject, op, value.dump());
        case Kind::Dump:
            return fmt::format("dump {} {} {}", subject, op, value.dump());
        case Kind::Journal:
            return fmt::format("journal {} count {} {}", value.dump(), countOp, count);
        case Kind::Ad:
            return subject.empty() ? "ad" : "ad " + subject;
        case Kind::NoAd:
            return "noAd";
    }
    return "?";
}

// Two numbers meet as doubles, so 3 equals 3.0. A number against the text "3" goes to the second
// half, where the two are unequal and an ordering operator gives false.
bool CompareJson(const nlohmann::ordered_json& actual, const std::string& op, const nlohmann::ordered_json& wanted) {
    if (actual.is_number() && wanted.is_number()) {
        const double a = actual.get<double>();
        const double b = wanted.get<double>();
        if (op == "=" || op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b;
        return false;
    }
    if (op == "=" || op == "==") return actual == wanted;
    if (op == "!=") return actual != wanted;
    return false;
}

// Walks the pattern, not the line, so members the pattern leaves out are ignored and {} matches
// any object. {"b": {"c": 2}} is found in {"a": 1, "b": {"c": 2, "d": 3}}. Objects inside an array
// get no such leniency, since arrays are compared whole.
bool JsonContains(const nlohmann::ordered_json& line, const nlohmann::ordered_json& pattern) {
    if (pattern.is_object()) {
        if (!line.is_object()) return false;
        for (const auto& [key, want] : pattern.items()) {
            const auto found = line.find(key);
            if (found == line.end() || !JsonContains(*found, want)) return false;
        }
        return true;
    }
    if (line.is_number() && pattern.is_number()) return line.get<double>() == pattern.get<double>();
    return line == pattern;
}

// An empty script, or one of comments alone, gives an empty list and not nullopt.
std::optional<std::vector<SimAction>> ParseSimScript(const std::string& text, const std::string& fileName,
                                                     std::string& error) {
    std::vector<SimAction> actions;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    using Verb = SimAction::Verb;
    using Kind = SimCondition::Kind;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++lineNumber;
        const std::size_t first = line.find_first_not_of(" \t\r");
        // A # opens a comment only as the first visible character; further on it is ordinary text,
        // as in the Button#2 form that SimTouch::Locate reads.
        if (first == std::string::npos || line[first] == '#') continue;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        SimAction a;
        a.where = fmt::format("{}:{}", fileName, lineNumber);
        a.text = line.substr(first);
        // Returning nullopt lets a branch report and leave in one statement. A message reads like
        // "journey.sim:12: tap: wants the name of an object".
        const auto fail = [&](const std::string& why) {
            error = fmt::format("{}: {}: {}", a.where, a.text, why);
            return std::nullopt;
        };
        std::string wordError;
        const auto parsed = words(a.text, wordError);
        if (!parsed) return fail(wordError);
        const std::vector<std::string>& w = *parsed;
        const std::string& verb = w[0];
        // The cursor points at the next unread word. The helpers below and the branches share it,
        // and have to move it past what they take.
        std::size_t i = 1;
        const auto more = [&] { return i < w.size(); };
        // An optional "within TIME" time-out; `fallback` seconds otherwise.
        const auto within = [&](double fallback) -> bool {
            // The fallback goes in first, so a line that ends here keeps it. A next word other
            // than within fails at once, which lets the caller's message explain the syntax.
            a.time = {fallback, -1};
            if (!more()) return true;
            if (w[i] != "within") return false;
            ++i;
            return duration(w, i, a.time);
        };
        const auto condition = [&]() -> bool {
            if (!more()) return false;
            const std::string kind = w[i++];
            SimCondition& c = a.condition;
            if (kind == "screen" || kind == "active") {
                c.kind = kind == "screen" ? Kind::Screen : Kind::Active;
                if (!more()) return false;
                c.subject = w[i++];
                return true;
            }
            if (kind == "setting" || kind == "dump") {
                c.kind = kind == "setting" ? Kind::Setting : Kind::Dump;
                if (!more()) return false;
                c.subject = w[i++];
                // The operator may be left out: setting music true means the same as setting music
                // = true.
                if (more() && isOp(w[i])) c.op = w[i++];
                if (!more()) return false;
                c.value = value(w[i++]);
                return true;
            }
            if (kind == "journal") {
                c.kind = Kind::Journal;
                if (!more()) return false;
                c.value = value(w[i++]);
                // Broken JSON comes back from value() as a string, so this catches it along with
                // numbers and arrays.
                if (!c.value.is_object()) return false;
                if (more() && w[i] == "count") {
                    ++i;
                    // An exact count unless an operator says otherwise (copied from a string: GCC 12 misjudges
                    // a literal assigned here as an overlapping copy).
                    static const std::string exactly = "=";
                    c.countOp = more() && isOp(w[i]) ? w[i++] : exactly;
                    double n = 0;
                    // Zero is allowed, so count 0 can state that no line matches.
                    if (!more() || !number(w[i++], n) || n < 0 || n != std::floor(n)) return false;
                    c.count = static_cast<int>(n);
                }
                return true;
            }
            if (kind == "ad") {
                c.kind = Kind::Ad;
                // Leaves within for the time-out, so waitFor ad within 20s means an ad of any
                // placement.
                if (more() && w[i] != "within") c.subject = w[i++];
                return true;
            }
            if (kind == "noAd") {
                c.kind = Kind::NoAd;
                return true;
            }
            --i;
            return false;
        };

        if (verb == "wait") {
            a.verb = Verb::Wait;
            if (!duration(w, i, a.time)) return fail("wants a time: wait 2s, wait 1.5, wait 30 frames");
        } else if (verb == "waitFor") {
            a.verb = Verb::WaitFor;
            if (!condition())
                return fail(
                    "wants screen NAME, active NAME, setting KEY [OP] VALUE, dump PATH [OP] VALUE, "
                    "journal {...} [count [OP] N], ad [PLACEMENT] or noAd");
            if (!within(30.0)) return fail("ends with an unknown word; a time-out is written \"within 20s\"");
        } else if (verb == "expect") {
            // No time-out is read for this verb: expect ad within 5s ends at the check for surplus
            // words below.
            a.verb = Verb::Expect;
            if (!condition())
                return fail(
                    "wants screen NAME, active NAME, setting KEY [OP] VALUE, dump PATH [OP] VALUE, "
                    "journal {...} [count [OP] N], ad [PLACEMENT] or noAd");
        } else if (verb == "tap") {
            a.verb = Verb::Tap;
            if (!more()) return fail("wants the name of an object");
            a.name = w[i++];
            if (!within(0.0)) return fail("ends with an unknown word; a time-out is written \"within 5s\"");
        } else if (verb == "drag") {
            a.verb = Verb::Drag;
            if (!more()) return fail("wants a start: an object's name or x,y as fractions of the screen");
            const std::string from = w[i++];
            // A comma makes it a point: 0.5,0.8 is halfway across and four fifths of the way down.
            // It has to be written without a space, or the second number becomes a word of its
            // own.
            if (const auto comma = from.find(','); comma != std::string::npos) {
                double x = 0, y = 0;
                if (!number(from.substr(0, comma), x) || !number(from.substr(comma + 1), y) || x < 0 || x > 1 ||
                    y < 0 || y > 1)
                    return fail("a start point is x,y with both between 0 and 1 (0,0 is the top left)");
                a.point = glm::vec2(static_cast<float>(x), static_cast<float>(y));
            } else {
                a.name = from;
            }
            double length = 0;
            if (!more() || !number(w[i++], length) || length < 0) return fail("wants a length in pixels");
            a.length = static_cast<float>(length);
            if (!more()) return fail("wants a direction: left, right, up, down or degrees (0 right, 90 up)");
            const std::string dir = w[i++];
            double degrees = 0;
            if (dir == "right")
                degrees = 0;
            else if (dir == "up")
                degrees = 90;
            else if (dir == "left")
                degrees = 180;
            else if (dir == "down")
                degrees = 270;
            else if (!number(dir, degrees))
                return fail("wants a direction: left, right, up, down or degrees (0 right, 90 up)");
            a.direction = static_cast<float>(degrees);
            if (!duration(w, i, a.time)) return fail("wants a duration: 0.3s or 20 frames");
        } else if (verb == "steerTo") {
            a.verb = Verb::SteerTo;
            double degrees = 0;
            if (!more() || !number(w[i++], degrees)) return fail("wants the ball angle in degrees to swipe to");
            a.direction = static_cast<float>(degrees);
            if (!duration(w, i, a.time)) return fail("wants a duration: 0.1s or 6 frames");
        } else if (verb == "autopilot") {
            a.verb = Verb::Autopilot;
            if (!more() || (w[i] != "on" && w[i] != "off")) return fail("wants on or off");
            a.on = w[i++] == "on";
        } else if (verb == "ad") {
            a.verb = Verb::Ad;
            // An optional filler: ad rewarded watched and ad watched give the same action.
            if (more() && w[i] == "rewarded") ++i;
            if (!more()) return fail("wants watched, closed, none, unavailable or available");
            a.name = w[i++];
            if (a.name != "watched" && a.name != "closed" && a.name != "none" && a.name != "unavailable" &&
                a.name != "available")
                return fail("wants watched, closed, none, unavailable or available");
        } else if (verb == "closeAd") {
            a.verb = Verb::CloseAd;
            if (!within(30.0)) return fail("ends with an unknown word; a time-out is written \"within 10s\"");
        } else if (verb == "tapAd") {
            a.verb = Verb::TapAd;
        } else if (verb == "sdk") {
            a.verb = Verb::Sdk;
            if (i + 1 >= w.size()) return fail("wants a member of sdk_dev.json and its value");
            a.name = w[i++];
            a.json = value(w[i++]);
        } else if (verb == "remoteConfig") {
            a.verb = Verb::RemoteConfig;
            if (!more()) return fail("wants a JSON object of records: {\"GameplayConfig\": {...}}");
            a.json = value(w[i++]);
            if (!a.json.is_object()) return fail("wants a JSON object of records: {\"GameplayConfig\": {...}}");
        } else if (verb == "screenshot") {
            a.verb = Verb::Screenshot;
            if (!more()) return fail("wants a file name");
            a.name = w[i++];
        } else if (verb == "dump") {
            a.verb = Verb::Dump;
            if (more()) a.name = w[i++];
        } else if (verb == "back") {
            a.verb = Verb::Back;
        } else if (verb == "background") {
            a.verb = Verb::Background;
            // duration() would accept 300 frames, so the sign of the frame count is tested to
            // insist on seconds.
            if (!duration(w, i, a.time) || a.time.frames >= 0) return fail("wants the seconds away: background 5s");
        } else if (verb == "levels") {
            a.verb = Verb::Levels;
            double n = 0;
            if (!more() || !number(w[i++], n) || n < 1 || n != std::floor(n)) return fail("wants a number of levels");
            a.count = static_cast<int>(n);
        } else if (verb == "debugMenu") {
            a.verb = Verb::DebugMenu;
            if (!more()) return fail("wants a page's title or off: debugMenu SDK");
            a.name = w[i++];
        } else if (verb == "checkLayout") {
            a.verb = Verb::CheckLayout;
        } else if (verb == "contactSheet") {
            a.verb = Verb::ContactSheet;
            if (!more()) return fail("wants a file name and, optionally, tiles per row: contactSheet all.png 6");
            a.name = w[i++];
            a.count = 6;
            // Stays 0 when no number follows, and the last test then leaves the six tiles per row
            // in place.
            double n = 0;
            if (more() && (!number(w[i++], n) || n < 1 || n != std::floor(n))) return fail("wants a number of tiles");
            if (n >= 1) a.count = static_cast<int>(n);
        } else if (verb == "log") {
            a.verb = Verb::Log;
            // Cut from the raw line, so runs of spaces survive. The 4 is "log" and one separator;
            // min covers a bare log, 3 characters long, which gives an empty message. Setting i to
            // the end marks the words as read.
            a.name = a.text.substr(std::min(a.text.size(), std::size_t{4}));
            i = w.size();
        } else {
            return fail("unknown action \"" + verb + "\"");
        }
        // The one check for surplus words, shared by the branches: back now fails with does not
        // expect "now".
        if (more()) return fail("does not expect \"" + w[i] + "\"");
        actions.push_back(std::move(a));
    }
    return actions;
}
