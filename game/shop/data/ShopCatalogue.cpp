/*
 * Turns authored JSON text into a catalogue, or into one message that says what is wrong and
 * where. Load reads the asset and hands its bytes to Parse, which walks the categories with their
 * pages and then the items, wrapping each JSON object in a Reader. The Readers of one run share a
 * single error string, and once it is filled further reading stops, so the first problem found is
 * the one reported. A catalogue comes out only if that string is still empty at the end.
 */
#include "game/shop/data/ShopCatalogue.h"

#include "engine/core/AssetReader.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <set>

namespace Pelkin::Shop {
namespace {

using nlohmann::json;

/// Reads fields of one JSON object, remembering the first problem with its path.
class Reader {
public:
    // Keeps references to the object and the error string, so both must outlive the Reader.
    Reader(const json& object, std::string path, std::string& error)
        : object(object), path(std::move(path)), error(error) {
        // Failing here makes ok() false, so list() and child() return before they search a value
        // that has no fields.
        if (!object.is_object()) fail("", "must be an object");
    }

    // Looks at the shared string, so a failure in a nested Reader, such as the one for a page's
    // payment, also stops its parent.
    bool ok() const { return error.empty(); }
    // Field "row" under "categories[0].pages[1]" gives "categories[0].pages[1].row"; the top
    // Reader has an empty path and gives just the field.
    std::string at(const std::string& field) const { return path.empty() ? field : path + "." + field; }

    /// Names what the object is (`item "Ball Ocean"`) in every later error.
    void describe(const std::string& kind, const std::string& name) {
        if (!name.empty()) owner = " (" + kind + " \"" + name + "\")";
    }

    // Later messages are ignored once one is set. An empty field puts the blame on the object
    // itself. The method can be const because it writes through a reference.
    void fail(const std::string& field, const std::string& what) const {
        if (error.empty()) error = (field.empty() ? path : at(field)) + ": " + what + owner;
    }

    // Checks the JSON type before converting, because get would throw on a mismatch or quietly
    // turn 1.5 into 1 for an int. On failure `out` keeps its old value.
    template <typename T>
    void read(const char* field, T& out) const {
        if (!ok() || !object.is_object()) return;
        auto it = object.find(field);
        if (it == object.end()) return;  // absent fields keep their defaults
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) return fail(field, "must be true or false");
        } else if constexpr (std::is_same_v<T, int>) {
            if (!it->is_number_integer()) return fail(field, "must be a whole number");
            // get<int> would wrap: 4294967297 would read as 1.
            if (!fitsInt(*it))
                return fail(field, it->dump() + " is out of range (" + std::to_string(INT32_MIN) + " to " +
                                       std::to_string(INT32_MAX) + ")");
        } else if constexpr (std::is_same_v<T, double>) {
            if (!it->is_number()) return fail(field, "must be a number");
        } else {
            // Any other T lands here and is taken as text, so a new numeric field type needs a
            // branch of its own above.
            if (!it->is_string()) return fail(field, "must be a text");
        }
        out = it->get<T>();
    }

    // Reads the name as text and lets `parse` map it. An absent or empty name leaves `out` as it
    // was; an unknown one is an error.
    template <typename E, typename Parse>
    void readEnum(const char* field, E& out, Parse parse) const {
        std::string name;
        read(field, name);
        if (!ok() || name.empty()) return;
        if (auto value = parse(name))
            out = *value;
        else
            fail(field, "unknown value \"" + name + "\"");
    }

    // Null means either an absent optional list or a failure; the error string tells them apart.
    // The pointer refers into the parsed document and lives no longer than it.
    const json* list(const char* field, bool required) const {
        if (!ok()) return nullptr;
        auto it = object.find(field);
        if (it == object.end()) {
            if (required) fail(field, "is missing");
            return nullptr;
        }
        if (!it->is_array()) {
            fail(field, "must be a list");
            return nullptr;
        }
        return &*it;
    }

    // Does not check the type of what it finds; the Reader built on the result does that.
    const json* child(const char* field) const {
        if (!ok()) return nullptr;
        auto it = object.find(field);
        return it == object.end() ? nullptr : &*it;
    }

private:
    // Unsigned numbers are compared as unsigned, since one beyond the int64 range could turn
    // negative in get<std::int64_t> and seem to fit.
    static bool fitsInt(const json& number) {
        if (number.is_number_unsigned()) return number.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
        const auto value = number.get<std::int64_t>();
        return value >= INT32_MIN && value <= INT32_MAX;
    }

    const json& object;
    std::string path;
    std::string& error;
    std::string owner;
};

// The name is read first so that describe can add it to errors in the later fields. Nested Readers
// do not inherit it and are told the name again.
void readPage(Reader& r, Page& page, std::string& error) {
    r.read("name", page.name);
    r.describe("page", page.name);
    r.read("identifier", page.identifier);
    r.read("unlockRandomly", page.unlockRandomly);
    r.read("row", page.row);
    r.read("column", page.column);
    // Runs after both reads, so a default kept for an absent field is checked as well.
    if (r.ok() && (page.row < 1 || page.column < 1)) r.fail("row", "the grid needs at least one row and one column");
    if (const json* p = r.child("payment")) {
        Reader pr(*p, r.at("payment"), error);
        pr.describe("page", page.name);
        pr.read("usePayment", page.payment->usePayment);
        pr.readEnum("paymentType", page.payment->paymentType, ParsePaymentType);
        pr.read("paymentIcon", page.payment->paymentIcon);
        pr.read("equation", page.payment->equation);
    }
    if (const json* p = r.child("reward")) {
        Reader rr(*p, r.at("reward"), error);
        rr.describe("page", page.name);
        rr.read("useReward", page.reward->useReward);
        rr.readEnum("rewardType", page.reward->rewardType, ParseRewardType);
        rr.read("rewardIcon", page.reward->rewardIcon);
        rr.read("equation", page.reward->equation);
    }
    if (const json* p = r.child("message")) {
        Reader mr(*p, r.at("message"), error);
        mr.describe("page", page.name);
        mr.read("useMessage", page.message->useMessage);
        mr.read("text", page.message->text);
    }
}

void readItem(Reader& r, ItemConfig& item, std::string& error) {
    r.read("name", item.name);
    r.describe("item", item.name);
    r.read("id", item.id);
    r.read("icon", item.icon);
    r.read("preview3D", item.preview3D);
    r.read("skinObject", item.skinObject);
    r.read("baseValue", item.baseValue);
    r.read("maxValue", item.maxValue);
    r.read("enable", item.enable);
    if (const json* tags = r.list("tags", false)) {
        for (std::size_t i = 0; i < tags->size() && r.ok(); ++i) {
            const json& tag = (*tags)[i];
            const std::string where = "tags[" + std::to_string(i) + "]";
            // A tag that is not text is handled like an unknown name, which avoids a throwing
            // get<std::string>.
            auto label = tag.is_string() ? ParseLabel(tag.get<std::string>()) : std::nullopt;
            if (!label)
                r.fail(where, "must be one of Ball, Trail, Common, Rare");
            else
                item.tags.push_back(*label);
        }
    }
    (void)error;
}

}  // namespace

std::optional<ShopCatalogue> ShopCatalogue::Parse(const std::string& jsonText, std::string& error) {
    error.clear();
    // With exceptions turned off, broken text gives a discarded value instead of a throw.
    const json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    ShopCatalogue catalogue;
    Reader top(root, "", error);
    top.read("uniqueId", catalogue.structure.uniqueId);

    // Lives outside the category loop because identifiers must be unique across the whole shop:
    // the runtime data finds pages by this number alone.
    std::map<int, std::string> pageOwners;
    if (const json* categories = top.list("categories", true)) {
        for (std::size_t c = 0; c < categories->size() && error.empty(); ++c) {
            const std::string path = "categories[" + std::to_string(c) + "]";
            Reader cr((*categories)[c], path, error);
            Category category;
            cr.read("name", category.name);
            cr.describe("category", category.name);
            cr.read("icon", category.icon);
            if (const json* pages = cr.list("pages", true)) {
                for (std::size_t p = 0; p < pages->size() && error.empty(); ++p) {
                    const std::string pagePath = path + ".pages[" + std::to_string(p) + "]";
                    Reader pr((*pages)[p], pagePath, error);
                    auto page = std::make_shared<Page>();
                    readPage(pr, *page, error);
                    if (!error.empty()) break;
                    // emplace leaves an existing entry alone, so for a duplicate `owner` is the
                    // earlier page. If categories[0].pages[0] and categories[1].pages[2] both use
                    // 4, the error is placed on the second and names the first.
                    auto [owner, fresh] = pageOwners.emplace(page->identifier, pagePath);
                    if (!fresh)
                        pr.fail("identifier",
                                std::to_string(page->identifier) + " is already used by " + owner->second);
                    category.pages.push_back(std::move(page));
                }
            }
            catalogue.structure.shopStructure.categories.push_back(std::move(category));
        }
    }

    // On a root that is not an object find gives end(); the error set by `top` then keeps both
    // blocks below from running.
    const auto itemsEntry = root.find("items");
    if (error.empty() && itemsEntry == root.end()) error = "items: is missing";
    if (error.empty()) {
        Reader ir(*itemsEntry, "items", error);
        ir.read("id", catalogue.items.id);
        std::map<int, std::string> idOwners;
        if (const json* list = ir.list("items", true)) {
            for (std::size_t i = 0; i < list->size() && error.empty(); ++i) {
                const std::string path = "items.items[" + std::to_string(i) + "]";
                Reader r((*list)[i], path, error);
                ItemConfig item;
                readItem(r, item, error);
                if (!error.empty()) break;
                // Ids must be unique because saved progress is matched to an item by id.
                auto [owner, fresh] = idOwners.emplace(item.id, path);
                if (!fresh) r.fail("id", std::to_string(item.id) + " is already used by " + owner->second);
                catalogue.items.items.push_back(std::move(item));
            }
        }
    }
    // The single exit for the failures above; whatever was filled in by then is dropped with the
    // catalogue.
    if (!error.empty()) return std::nullopt;
    return catalogue;
}

// Both kinds of failure, an unreadable file and bad content, are logged here, so a caller only has
// to handle the empty result.
std::optional<ShopCatalogue> ShopCatalogue::Load(const std::string& name) {
    const engine::AssetBytes file = engine::readAsset(name);
    if (!file.ok()) {
        engine::Log::error("Shop catalogue: {}", file.error);
        return std::nullopt;
    }
    std::string error;
    auto catalogue = Parse(file.bytes, error);
    if (!catalogue) engine::Log::error("Shop catalogue {}: {}", name, error);
    return catalogue;
}

}  // namespace Pelkin::Shop
