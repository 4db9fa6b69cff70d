/*
 * Builds skeleton assets from an address, from text or from ready data. Each factory returns an
 * object even on failure; null data marks the failure and error_ says why.
 */
#include "platform/skeleton/SkeletonDataAsset.h"

#include "platform/engine/Debug.h"
#include "platform/skeleton/SkeletonJson.h"

namespace gd {

namespace {
std::shared_ptr<SkeletonDataAsset> Make() {
    return std::make_shared<SkeletonDataAsset>();
}
}  // namespace

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::Load(std::string_view address) {
    auto asset = Make();
    asset->address_ = address;
    auto r = SkeletonJson::ReadContent(address);
    asset->data_ = std::move(r.data);
    asset->error_ = std::move(r.error);
    if (!asset->data_) Debug::LogError(asset->error_);
    return asset;
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::FromText(std::string_view address,
                                                               std::string_view text) {
    auto asset = Make();
    asset->address_ = address;
    auto r = SkeletonJson::Read(text, address);
    asset->data_ = std::move(r.data);
    asset->error_ = std::move(r.error);
    if (!asset->data_) Debug::LogError(asset->error_);
    return asset;
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::FromData(
    std::shared_ptr<const SkeletonData> data) {
    auto asset = Make();
    // The address has to be copied before data is moved from below; null data leaves it empty.
    if (data) asset->address_ = data->file;
    asset->data_ = std::move(data);
    // Unlike Load and FromText, this only records the error and does not log it.
    if (!asset->data_) asset->error_ = "no skeleton data";
    return asset;
}

}  // namespace gd
