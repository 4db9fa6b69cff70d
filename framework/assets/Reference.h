#pragma once
// The base of scene behaviours that load content: the shared tags and address prefixes, and
// loads over the addressable store that deliver on the main thread and release their request.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace gd {
class GameObject;
struct PrefabAsset;
struct Sprite;
}  // namespace gd

namespace LW {

class Reference : public gd::Behaviour {
  public:
    static inline const std::string TAG_PLAYER = "Player";
    static inline const std::string TAG_MONSTER = "Monster";
    static inline const std::string TAG_GOOD = "Good";
    static inline const std::string TAG_SKILL = "Skill";
    static inline const std::string TAG_MAGNET = "Magnet";
    static inline const std::string MODEL = "Bundle/Model/";
    static inline const std::string EQUIP = "Bundle/Equip/";
    static inline const std::string SOUNDPATH = "Bundle/Music/Sound/";
    static inline const std::string AUDIOPATH = "Bundle/Music/Audio/";

    // The clip at the full address; `action` is not called when there is none.
    template <class Clip>
    void AddAudioClip(const std::string& m_SoundName,
                      std::function<void(std::shared_ptr<Clip>)> action);
    void InstantiatePrefabs(const std::string& assetName,
                            std::function<void(gd::GameObject*)> action);
    void LoadPrefabs(const std::string& assetName,
                     std::function<void(std::shared_ptr<gd::PrefabAsset>)> action);
    // The picture at the full address; the callback also runs (with null) when there is none.
    // Without a callback the picture is loaded and its request kept.
    void LoadSprite(const std::string& assetName,
                    std::function<void(std::shared_ptr<gd::Sprite>)> callback);
};

}  // namespace LW

#include "platform/assets/Addressables.h"

namespace LW {

template <class Clip>
void Reference::AddAudioClip(const std::string& m_SoundName,
                             std::function<void(std::shared_ptr<Clip>)> action) {
    auto handle = gd::Addressables::LoadAssetAsync<Clip>(m_SoundName);
    handle.Completed([action](gd::AssetHandle<Clip> h) {
        if (auto clip = h.Result(); clip && action) action(clip);
        gd::Addressables::Release(h);
    });
}

}  // namespace LW
