/*
 * Turns device reachability into short text codes, counts start queries and evaluates a quadratic
 * curve.
 */
#include "framework/util/Util.h"

#include "platform/device/Device.h"

namespace LW {

bool Util::IsFirstStart() {
    // Asking changes the answer: the first call tests 1 > 1, the second 2 > 1.
    FirstStartCount += 1;
    return FirstStartCount > 1;
}

std::string Util::GetNetworkState() {
    return gd::Device::internetReachability() == gd::NetworkReachability::NotReachable ? "n0"
                                                                                       : "n1";
}

std::string Utils::GetNetworkState() {
    switch (gd::Device::internetReachability()) {
        case gd::NetworkReachability::NotReachable:
            return "T0";
        case gd::NetworkReachability::ReachableViaLocalAreaNetwork:
            return "T1";
        case gd::NetworkReachability::ReachableViaCarrierDataNetwork:
            return "T2";
    }
    // Reached only by a value outside the three cases.
    return "";
}

gd::Vector3 Utils::CalculateQuadraticBezierPoint(float t, gd::Vector3 p0, gd::Vector3 p1,
                                                 gd::Vector3 p2) {
    // The weights add up to 1: t = 0.5 gives 0.25, 0.5 and 0.25, t = 0 gives p0 and t = 1 gives
    // p2.
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

}  // namespace LW
