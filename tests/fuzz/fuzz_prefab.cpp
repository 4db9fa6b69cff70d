// The prefab and scene loader over any text, building into a live (headless) engine.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/assets/Prefab.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/engine/Scene.h"

// The first byte picks the build path and the rest is the prefab text, so an empty input has
// nothing to choose with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and shared by all runs, so each run has to remove what it built.
    static gd::Host host(true);
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> errors;
    auto parsed = gd::PrefabLoader::Parse(text, "fuzz.prefab", &errors);
    if (!parsed) return 0;
    if (data[0] & 1) {
        gd::Scene* scene = host.engine().CreateScene("fuzz");
        gd::PrefabLoader::BuildScene(*parsed, scene, &errors);
        host.Step();
        host.engine().UnloadScene(scene);
    } else {
        gd::GameObject* go = gd::PrefabLoader::Instantiate(*parsed, nullptr, &errors);
        host.Step();
        gd::Object::Destroy(go);
    }
    // Destruction is deferred to the end of a frame, so this step completes it before the next
    // input.
    host.Step();
    return 0;
}
