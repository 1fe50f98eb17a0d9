#include "game/sdkfacade/DevelopmentBackend.h"

#include <memory>

// The backend the facade uses unless a test or tool chose another.
std::unique_ptr<GravletBackend> makeDefaultGravletBackend() { return std::make_unique<DevelopmentBackend>(); }
