// The shop's save files as the game reads them back: the item save (ITEM_SAVE.json, item progress) and the
// preselected save (PRESELECTED_ITEM_SAVE.json, each page's selection). Damage can put any text in either file,
// so both readers see every input.

#include "fuzz/FuzzSupport.h"
#include "game/shop/data/DataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Pelkin::Shop::DataReader;
    fuzz::quietLogs();
    const std::string input = fuzz::text(data, size);
    const auto items = DataReader::FromJson<Pelkin::Shop::ItemProgress>(input);
    const auto selections = DataReader::FromJson<Pelkin::Shop::PreSelectedItemData>(input);
    // Whatever was read is written back at the next save.
    (void)DataReader::ToJson(items.records, "itemProgresses");
    (void)DataReader::ToJson(selections.records, "preSelectedItemDataList");
    return 0;
}
