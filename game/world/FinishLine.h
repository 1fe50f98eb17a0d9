#pragma once

#include "engine/core/Component.h"

/// Marks the root of a finish line template; no data, no behaviour.
class FinishLine : public engine::Component {};
