#pragma once
// Shared set-up of the advert slot tests: the scripted advertising SDK, a sink that records every
// report as one line (arguments in call order), sections built in one line, and a fixed draw.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ScriptedAds.h"
#include "platform/device/Device.h"
#include "services/BaseMobile.h"
#include "services/MobileComponent.h"
#include "support/EngineFixture.h"

namespace gdtest {

class RecordingSink : public LW::IAdEvent {
  public:
    std::vector<std::string> lines;

    // The recorded lines whose event name is `name`.
    std::vector<std::string> Only(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(name + " ", 0) == 0) out.push_back(l);
        return out;
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    void BAdReq(LW::SlotIdType s, std::string net) override { Add("BAdReq", s, {net}); }
    void BAdImp(LW::SlotIdType s, std::string adId, std::string isCache, std::string p,
                std::string rt) override {
        Add("BAdImp", s, {adId, isCache, p, rt});
    }
    void BAdClick(LW::SlotIdType s, std::string adId, std::string isCache, std::string p) override {
        Add("BAdClick", s, {adId, isCache, p});
    }
    void BAdError(LW::SlotIdType s, std::string net, std::string code, std::string msg) override {
        Add("BAdError", s, {net, code, msg});
    }
    void BPlaceReq(LW::SlotIdType s, std::string net, std::string mode, std::string adId,
                   std::string p) override {
        Add("BPlaceReq", s, {net, mode, adId, p});
    }
    void BPlaceLoad(LW::SlotIdType s, std::string isCache, std::string mode, std::string adId,
                    std::string p) override {
        Add("BPlaceLoad", s, {isCache, mode, adId, p});
    }
    void BPlaceError(LW::SlotIdType s, std::string isCache, std::string mode, std::string adId,
                     std::string p, std::string code, std::string msg, std::string net) override {
        Add("BPlaceError", s, {isCache, mode, adId, p, code, msg, net});
    }
    void BCacheReq(LW::SlotIdType s, std::string net, std::string adId, std::string p) override {
        Add("BCacheReq", s, {net, adId, p});
    }
    void BCacheSucc(LW::SlotIdType s, std::string adId, std::string p) override {
        Add("BCacheSucc", s, {adId, p});
    }
    void BCacheFailed(LW::SlotIdType s, std::string net, std::string adId, std::string p) override {
        Add("BCacheFailed", s, {net, adId, p});
    }

  private:
    void Add(const char* name, LW::SlotIdType s, std::initializer_list<std::string> args) {
        std::string line = std::string(name) + " " + LW::ToString(s);
        for (const auto& a : args) line += " " + a;
        lines.push_back(line);
    }
};

struct Candidate {
    std::string id;
    int w = 1;
    int duration = 30;
};

// A section whose candidate "X" has the network label "pX".
template <class Section = LW::AdCommon>
std::shared_ptr<Section> MakeSection(std::vector<Candidate> candidates, int cacheCount = 1,
                                     bool enable = true) {
    auto s = std::make_shared<Section>();
    s->enable = enable;
    s->cacheCount = cacheCount;
    s->network.emplace();
    for (const auto& c : candidates) {
        auto n = std::make_shared<LW::Network>();
        n->placementid = c.id;
        n->p = "p" + c.id;
        n->w = c.w;
        n->duration = c.duration;
        s->network->push_back(n);
    }
    return s;
}

class SlotTest : public GameTest {
  protected:
    SlotTest() {
        gd::MobileAds::SetBackend(sdk);
        LW::MobileComponent::Clear();
        // Reports carry the network status; offline makes it the same on every machine.
        gd::Device::SetOffline(true);
    }
    ~SlotTest() override {
        LW::MobileComponent::Clear();
        LW::BaseMobile::SetDraw(nullptr);
        gd::MobileAds::SetBackend(nullptr);
        gd::Device::SetOffline(false);
    }

    // The weighted choice draws these values in turn (the last one repeats).
    void Draws(std::vector<float> values) {
        auto queue = std::make_shared<std::deque<float>>(values.begin(), values.end());
        LW::BaseMobile::SetDraw([queue] {
            const float v = queue->front();
            if (queue->size() > 1) queue->pop_front();
            return v;
        });
    }

    // Lets posted SDK callbacks reach the slots.
    void Deliver() { Frames(1); }

    std::shared_ptr<gd::ScriptedAds> sdk = std::make_shared<gd::ScriptedAds>();
    RecordingSink sink;
};

}  // namespace gdtest
