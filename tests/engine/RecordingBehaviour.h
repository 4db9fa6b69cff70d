#pragma once
// A behaviour that writes every callback it receives into a shared journal, so a test can read
// the order of the frame like its description.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace gdtest {

struct Journal {
    std::vector<std::string> entries;
    void Add(std::string s) { entries.push_back(std::move(s)); }
};

class RecordingBehaviour : public gd::Behaviour {
  public:
    std::shared_ptr<Journal> journal;  // shared: destruction at teardown still writes to it
    std::string label;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void Note(const std::string& what) {
        if (journal) journal->Add((label.empty() ? "" : label + ".") + what);
    }
};

// Adds a RecordingBehaviour whose journal is set before its Awake runs.
inline RecordingBehaviour* AddRecorder(gd::GameObject* go, const std::shared_ptr<Journal>& j,
                                       std::string label = "") {
    // Added while inactive so that the journal is in place before Awake.
    const bool wasActive = go->activeSelf();
    go->SetActive(false);
    auto* r = go->AddComponent<RecordingBehaviour>();
    r->journal = j;
    r->label = std::move(label);
    go->SetActive(wasActive);
    return r;
}

}  // namespace gdtest
