#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/screens/BarItemInfo.h"

/// One cell of the multiplier bar: a coloured image with an "x<multiplier>" label.
class MultiplierBarItem : public engine::Component {
public:
    /// The record this cell shows (set by Init).
    ::BarItemInfo BarItemInfo;
    /// The label whose shadow effect takes the record's shadow colour.
    engine::ObjectRef<engine::Label> m_Shadow;
    /// The cell's image, tinted with the record's main colour.
    engine::ObjectRef<engine::Image> m_Image;
    /// The cell's label.
    engine::ObjectRef<engine::Label> m_Text;

    /// Stores `_ItemInfo` and dresses the cell with it.
    void Init(const ::BarItemInfo& _ItemInfo);
};
