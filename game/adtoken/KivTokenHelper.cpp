/*
 * Converts between the token's records and the texts kept in the engine's settings, and formats
 * dates and purchases for the token. Loading takes two steps: a Get method reads the text and a
 * Parse method turns it into a value, so parsing also works on a text from elsewhere. Exceptions
 * in the load and save methods are logged and replaced with an empty value or ignored, so a
 * damaged setting costs only its own data and doesn't stop the records from being built.
 */
#include "game/adtoken/KivTokenHelper.h"

#include "engine/storage/Settings.h"
#include "game/adtoken/KivTokenConstants.h"
#include "game/sdkfacade/PelkinLog.h"
#include "game/sdkfacade/UserPurchasedProducts.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <exception>

namespace Pelkin::KIV::Internal {

using Json = nlohmann::ordered_json;
using Keys = KivTokenConstants;

namespace {

// The operation name tells the log lines apart. A Get method and its Parse method use the same
// name, so the line doesn't show which of the two steps failed.
void logError(std::string_view operation, const std::exception& exception) {
    PelkinLog::LogError(PelkinLog::Module::ADS, KivTokenHelper::TAG,
                        fmt::format("KivTokenHelper {} error: {}", operation, exception.what()));
}

// One body for the vector and deque overloads. It uses ToDictionary, the form for the token, while
// saveAdsSession below uses ToJson, the form that FromJson reads back.
template <typename List>
Json toDictionaryList(const List& ads) {
    Json list = Json::array();
    for (const KivAdData& ad : ads) list.push_back(ad.ToDictionary());
    return list;
}

// Builds and serializes the whole list before touching the settings, so an entry that fails to
// convert leaves the stored list as it was.
template <typename List>
void saveAdsSession(const std::string& key, const List& ads) {
    try {
        Json list = Json::array();
        for (const KivAdData& ad : ads) list.push_back(ad.ToJson());
        engine::Settings::setString(key, KivTokenHelper::Serialize(list));
    } catch (const std::exception& exception) {
        logError("SaveAdsSession", exception);
    }
}

}  // namespace

// Gives compact text on one line and keeps non-ASCII characters as they are. The replace handler
// puts U+FFFD in place of invalid UTF-8; the library's default would throw, and one bad name from
// an ad network would then cost the whole token.
std::string KivTokenHelper::Serialize(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string KivTokenHelper::FormatDate(KivClock::TimePoint time) {
    using namespace std::chrono;
    const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
    // Floor division keeps dates before 1970 right (the millisecond part stays in 0..999).
    long long seconds = millis / 1000;
    // C++ division rounds toward zero, so the remainder is negative for times before 1970.
    long long fraction = millis % 1000;
    // For -1 ms the division gives 0 s and -1 ms; this turns it into -1 s and 999 ms, printed as
    // 1969-12-31T23:59:59.999Z.
    if (fraction < 0) {
        fraction += 1000;
        seconds -= 1;
    }
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm utc{};
    ::gmtime_r(&whole, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01. The fixed widths
    // make the texts of four-digit years sort in time order.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
}

std::vector<KivAdData> KivTokenHelper::GetAdsSession(const std::string& key) {
    try {
        // ParseAdsSession catches its own errors, so the catch here is for the settings read.
        return ParseAdsSession(engine::Settings::getString(key));
    } catch (const std::exception& exception) {
        logError("GetAdsSession", exception);
        return {};
    }
}

std::vector<KivAdData> KivTokenHelper::ParseAdsSession(const std::string& text) {
    try {
        // An empty text means nothing is stored; it returns early because parsing it would throw
        // and log an error.
        if (text.empty()) return {};
        const Json json = Json::parse(text);
        // An object would also pass the loop below, which would walk through its values, so the
        // type is checked first.
        if (!json.is_array()) throw std::runtime_error("the stored ad list is not an array");
        std::vector<KivAdData> ads;
        // All or nothing: if one entry throws, the entries already read are dropped too and the
        // result is empty.
        for (const Json& entry : json) ads.push_back(KivAdData::FromJson(entry));
        return ads;
    } catch (const std::exception& exception) {
        logError("GetAdsSession", exception);
        return {};
    }
}

Json KivTokenHelper::GetAdsSessionAsDictionary(const std::string& key) { return ToDictionaryList(GetAdsSession(key)); }

KivAdsAmount KivTokenHelper::GetAdsRevenue(const std::string& key) {
    try {
        return ParseAdsRevenue(engine::Settings::getString(key));
    } catch (const std::exception& exception) {
        logError("GetAdsRevenue", exception);
        return {};
    }
}

KivAdsAmount KivTokenHelper::ParseAdsRevenue(const std::string& text) {
    try {
        // Nothing stored yet gives a default amount without a log line.
        if (text.empty()) return {};
        return KivAdsAmount::FromJson(Json::parse(text));
    } catch (const std::exception& exception) {
        logError("GetAdsRevenue", exception);
        return {};
    }
}

// A missing key and a failed read both give 0, so the caller can't tell them apart.
int KivTokenHelper::GetAdsCount(const std::string& key) {
    try {
        return engine::Settings::getInt(key, 0);
    } catch (const std::exception& exception) {
        logError("GetAdsCount", exception);
        return 0;
    }
}

Json KivTokenHelper::ToDictionaryList(const std::vector<KivAdData>& ads) { return toDictionaryList(ads); }
Json KivTokenHelper::ToDictionaryList(const std::deque<KivAdData>& ads) { return toDictionaryList(ads); }

void KivTokenHelper::SaveAdsSession(const std::string& key, const std::vector<KivAdData>& ads) {
    saveAdsSession(key, ads);
}
void KivTokenHelper::SaveAdsSession(const std::string& key, const std::deque<KivAdData>& ads) {
    saveAdsSession(key, ads);
}

// A failure is only logged; the caller isn't told that the revenue was not stored.
void KivTokenHelper::SaveAdsRevenue(const std::string& key, const KivAdsAmount& revenue) {
    try {
        engine::Settings::setString(key, Serialize(revenue.ToJson()));
    } catch (const std::exception& exception) {
        logError("SaveAdsRevenue", exception);
    }
}

void KivTokenHelper::SaveAdsCount(const std::string& key, int count) {
    try {
        engine::Settings::setInt(key, count);
    } catch (const std::exception& exception) {
        logError("SaveAdsCount", exception);
    }
}

Json KivTokenHelper::GetUserPurchases() {
    try {
        const std::vector<PurchasedProduct> products = UserPurchasedProducts::All();
        Json list = Json::array();
        // Takes the first entries in the order the product list gives them. The explicit size_t is
        // needed because the capacity is an int and std::min wants one type.
        const std::size_t count = std::min<std::size_t>(products.size(), Keys::SESSION_CAPACITY);
        for (std::size_t i = 0; i < count; ++i) {
            const PurchasedProduct& product = products[i];
            Json map = Json::object();
            // Only the type is certain to be in an entry; id, price and currency appear when the
            // product has them.
            if (!product.ProductId.empty()) map[Keys::ID] = product.ProductId;
            map[Keys::TYPE] = std::string(toString(product.Type));
            if (product.LocalizedPrice) map[Keys::PRICE] = *product.LocalizedPrice;
            if (!product.IsoCurrencyCode.empty()) map[Keys::CURRENCY] = product.IsoCurrencyCode;
            list.push_back(std::move(map));
        }
        return list;
    } catch (const std::exception& exception) {
        // The list built so far is lost with the exception, so the token gets an empty array and
        // not a partial one.
        logError("GetUserPurchases", exception);
        return Json::array();
    }
}

KivAttributionData KivTokenHelper::GetAttributionData(const std::string& key) {
    try {
        return ParseAttributionData(engine::Settings::getString(key));
    } catch (const std::exception& exception) {
        logError("GetAttributionData", exception);
        return {};
    }
}

KivAttributionData KivTokenHelper::ParseAttributionData(const std::string& text) {
    try {
        if (text.empty()) return {};
        // A parse error or a wrong shape ends in the catch, so the app starts without attribution
        // until the next update brings one.
        return KivAttributionData::FromJson(Json::parse(text));
    } catch (const std::exception& exception) {
        logError("GetAttributionData", exception);
        return {};
    }
}

std::optional<std::string> KivTokenHelper::GetAndUpdateSessionDate(const std::string& key, const std::string& date) {
    try {
        // The old date must be read before the new one is written over it. It may come back empty;
        // the token then leaves the key out, as it does for nullopt.
        std::string previous = engine::Settings::getString(key);
        engine::Settings::setString(key, date);
        return previous;
    } catch (const std::exception& exception) {
        // Reached also when the read worked but the write failed; the old date is then not
        // returned.
        logError("GetAndUpdateSessionDate", exception);
        return std::nullopt;
    }
}

// The app record calls this on the main thread with its own copy of the data; GetAttributionData
// reads the text back when the next record is created.
void KivTokenHelper::SaveAttributionData(const std::string& key, const KivAttributionData& data) {
    try {
        engine::Settings::setString(key, Serialize(data.ToJson()));
    } catch (const std::exception& exception) {
        logError("SaveAttributionData", exception);
    }
}

}  // namespace Pelkin::KIV::Internal
