#pragma once
// The settings of the online services, with their defaults in one place.
#include <string>

namespace LW {

class ServiceSettings {
  public:
    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8780";
    // Base address of the recommendation service ("recommend_base_url").
    static std::string RecommendBaseUrl();
    // Base address of the promotion site ("promotion_base_url").
    static std::string PromotionBaseUrl();
    // Base address of the privacy page ("privacy_base_url").
    static std::string PrivacyBaseUrl();
};

}  // namespace LW
