#pragma once
// Registers the UI component types and the UI frame system with an engine.

namespace engine {
class Engine;
void InstallUiModule(Engine& engine);
}  // namespace engine
