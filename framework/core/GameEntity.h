#pragma once
// The static facade of the eight core components. Each property is set right after its
// component's AddComponent (and so its InIt) returns: an InIt may use only earlier ones.
namespace gd {
class Behaviour;
}

namespace LW {

class EventComponent;
class UIComponent;
class DataComponent;
class SceneComponent;
class AudioComponent;
class VibrationComponent;
class CosPlayComponent;
class GoogleMobileorFirebaseComponent;
class IAnalytics;

class GameEntity {
  public:
    static EventComponent* Event() { return event_; }
    static UIComponent* UI() { return ui_; }
    static DataComponent* Data() { return data_; }
    static SceneComponent* Scene() { return scene_; }
    static AudioComponent* Audio() { return audio_; }
    static VibrationComponent* Vibration() { return vibration_; }
    static CosPlayComponent* CosPlay() { return cosPlay_; }
    static GoogleMobileorFirebaseComponent* Google() { return google_; }
    // Where analytics events go: the services hub, null before it exists.
    static IAnalytics* Analytics();

    // Start-up: frame rate 30, multi-touch off, the routine host, then the eight components.
    static void InIt(gd::Behaviour* host);
    // Forgets the facade's references (a new run in the same process).
    static void Reset();

  private:
    static inline EventComponent* event_ = nullptr;
    static inline UIComponent* ui_ = nullptr;
    static inline DataComponent* data_ = nullptr;
    static inline SceneComponent* scene_ = nullptr;
    static inline AudioComponent* audio_ = nullptr;
    static inline VibrationComponent* vibration_ = nullptr;
    static inline CosPlayComponent* cosPlay_ = nullptr;
    static inline GoogleMobileorFirebaseComponent* google_ = nullptr;
};

}  // namespace LW
