/*
 * Runs JSON text through two passes, so nesting is bounded before any value is built. The first
 * pass feeds parser events to a counter that refuses the first bracket past the limit; the second,
 * reached only when the first accepts the whole text, builds the value through parseJson. File
 * reading goes through the same two passes, while the yes-or-no check stops after the first.
 */
#include "engine/storage/JsonLimits.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonRecord.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Follows the parser's events and stops it at the first array or object opened too deep, before the value
// exists: building, copying or printing it is where the stack would overflow.
class DepthCheck final : public nlohmann::json_sax<Json> {
public:
    explicit DepthCheck(int maxDepth) : maxDepth(maxDepth) {}

    bool tooDeep = false;
    std::string error;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    // Runs for malformed text, not when a handler returns false, so error stays empty after a
    // depth stop.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& exception) override {
        error = exception.what();
        return false;
    }

private:
    bool open() {
        // Counts before comparing: with maxDepth 2, "[[1]]" reaches 2 and passes, while the third
        // bracket of "[[[" makes 3 and stops. A refused level stays counted, so each parse needs a
        // new DepthCheck.
        if (++depth <= maxDepth) return true;
        tooDeep = true;
        return false;
    }
    bool close() {
        --depth;
        return true;
    }

    int maxDepth;
    int depth = 0;
};

}  // namespace

std::optional<Json> parseJsonWithin(std::string_view text, std::string_view what, int maxDepth) {
    DepthCheck check(maxDepth);
    if (!Json::sax_parse(text, &check)) {
        if (check.tooDeep)
            Log::error("{}: arrays and objects nest deeper than {} levels; ignored", what, maxDepth);
        else
            Log::error("{}: not valid JSON ({})", what, check.error);
        return std::nullopt;
    }
    return parseJson(text, what);
}

bool jsonNestsWithin(std::string_view text, int maxDepth) {
    DepthCheck check(maxDepth);
    return Json::sax_parse(text, &check);
}

std::optional<Json> readJsonFile(const std::string& path, std::string_view what) {
    // An empty file still holds a text, so it goes on to fail as invalid JSON with an error line.
    const auto text = ReadTextFile(path);
    if (!text) return std::nullopt;
    return parseJsonWithin(*text, what);
}

}  // namespace engine
