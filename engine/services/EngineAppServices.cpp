/*
 * Counts every quit request, then forwards it if an engine is current.
 */
#include "engine/services/EngineAppServices.h"

#include "engine/core/Engine.h"

namespace engine {

void EngineAppServices::Quit() {
    ++quitRequests_;
    if (Engine::HasCurrent()) Engine::Current().Quit();
}

}  // namespace engine
