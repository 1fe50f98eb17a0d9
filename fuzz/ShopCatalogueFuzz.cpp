// The authored shop catalogue (assets/data/shop.json) and the price equations its pages carry.

#include "fuzz/FuzzSupport.h"
#include "game/shop/data/ShopCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    std::string error;
    const auto catalogue = Pelkin::Shop::ShopCatalogue::Parse(fuzz::text(data, size), error);
    if (!catalogue) return 0;
    // The equations are text too, parsed when the shop shows a page's price: first, after a purchase, and with
    // every item of the catalogue bought.
    const double counts[] = {0.0, 1.0, static_cast<double>(catalogue->items.items.size())};
    for (const auto& category : catalogue->structure.shopStructure.categories)
        for (const auto& page : category.pages)
            for (const double unlocked : counts) {
                (void)page->GetPaymentValue(unlocked);
                (void)page->GetRewardValue(unlocked);
            }
    return 0;
}
