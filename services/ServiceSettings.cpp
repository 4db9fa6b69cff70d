/*
 * Looks up each service's base address under its own setting key; all three fall back to the same
 * default when GetString finds none.
 */
#include "services/ServiceSettings.h"

#include "platform/device/Settings.h"

namespace LW {

std::string ServiceSettings::RecommendBaseUrl() {
    return gd::Settings::GetString("recommend_base_url", kDefaultBaseUrl);
}
std::string ServiceSettings::PromotionBaseUrl() {
    return gd::Settings::GetString("promotion_base_url", kDefaultBaseUrl);
}
std::string ServiceSettings::PrivacyBaseUrl() {
    return gd::Settings::GetString("privacy_base_url", kDefaultBaseUrl);
}

}  // namespace LW
