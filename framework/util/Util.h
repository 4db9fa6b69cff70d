#pragma once
// Small stateless tools: node lookup, the first-start counter and network-state codes.
#include <string>
#include <string_view>

#include "framework/util/NodeExtension.h"
#include "platform/engine/Math.h"

namespace LW {

class Util {
  public:
    static inline int FirstStartCount = 0;

    // False at the first call in a run, true at every later one.
    static bool IsFirstStart();
    // "n1" when any network is reachable, "n0" when none is (the advert reports' codes).
    static std::string GetNetworkState();

    static gd::Transform* FindObj(gd::Transform* tra, std::string_view name) {
        return NodeExtension::FindObj(tra, name);
    }
    template <class T>
    static T* FindObj(gd::Transform* tra, std::string_view name) {
        return NodeExtension::FindObj<T>(tra, name);
    }
    static gd::GameObject* FindObj(gd::GameObject* object, std::string_view name) {
        return SceneObjectExtension::FindObj(object, name);
    }
    static void DestoryAllChild(gd::Transform* tra, int startindex = 0) {
        NodeExtension::DestoryAllChild(tra, startindex);
    }
    static void ActiveAllChild(gd::Transform* tra, bool value, int startindex = 0) {
        NodeExtension::ActiveAllChild(tra, value, startindex);
    }
    template <class T>
    static T* Get(gd::GameObject* object) {
        return SceneObjectExtension::Get<T>(object);
    }
};

class Utils {
  public:
    // Set when an advert takes the player out of the game; consumed at the next return.
    static bool AdPause() { return adPause_; }
    static void AdPause(bool value) { adPause_ = value; }

    // "T0" no network, "T1" local network (Wi-Fi or cable), "T2" carrier data.
    static std::string GetNetworkState();
    // u² p0 + 2 u t p1 + t² p2 with u = 1 - t.
    static gd::Vector3 CalculateQuadraticBezierPoint(float t, gd::Vector3 p0, gd::Vector3 p1,
                                                     gd::Vector3 p2);

  private:
    static inline bool adPause_ = false;
};

}  // namespace LW
