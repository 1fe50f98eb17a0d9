#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class Coin;

/// The trigger volume of a coin: any contact collects it.
class CoinTriggerArea : public engine::Component {
public:
    /// The coin collected.
    engine::ObjectRef<Coin> _coin;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
