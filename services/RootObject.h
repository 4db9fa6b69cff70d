#pragma once
// The configuration document: which advert formats are on, their placements, and the feature
// switches. Plain records with public members; everything starts at its zero value (false, 0 or
// absent). A new document replaces the old one whole; slots keep the section they were built or
// last updated with, so sections are shared.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LW {

// One placement candidate of an advert format.
struct Network {
    std::optional<std::string> p;  // label of the advertising network, reported as "p"
    int w = 0;                     // weight in the random choice; negative counts as 0
    std::optional<std::string> appid;
    int duration = 0;                        // seconds between the slot's timed steps
    std::optional<std::string> placementid;  // the SDK's ad-unit id
};

struct AdCommon {
    virtual ~AdCommon() = default;
    bool enable = false;
    int cacheCount = 0;  // upper bound on adverts held ready (full-screen formats)
    std::optional<std::vector<std::shared_ptr<Network>>> network;
};

struct Banner : AdCommon {};
struct AutoBanner : AdCommon {};
struct Reward : AdCommon {};
struct Interaction : AdCommon {};

struct Ad {
    std::shared_ptr<Banner> banner;
    std::shared_ptr<AutoBanner> autobanner;
    std::shared_ptr<Reward> reward;
    std::shared_ptr<Interaction> interaction;
};

struct Fea {
    std::optional<std::vector<int>> interactionLoca;  // level ordinals that skip the interstitial
    int reviewLevel = 0;            // review is asked for at level ordinal reviewLevel + 1
    int bannerMode = 0;             // 0: timed-refresh banner, otherwise self-refreshing
    int AdLaunchTime = 0;           // seconds in the background before the promotion returns
    int AdCloseProb = 0;            // 0..100: how often closing the promotion opens it anyway
    int homeInteractionSwitch = 0;  // exactly 1 switches the promotion panel on
};

struct RootObject {
    std::shared_ptr<Ad> ad;
    std::shared_ptr<Fea> fea;
};

}  // namespace LW
