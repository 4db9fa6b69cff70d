#pragma once
// A skeleton data asset: what the asset stores hand out for "<...>_SkeletonData.asset". It holds
// the address and the loaded SkeletonData, or the error that kept it from loading (logged once).
#include <memory>
#include <string>
#include <string_view>

#include "platform/skeleton/SkeletonData.h"

namespace gd {

class SkeletonDataAsset {
  public:
    // Reads and parses the content file at `address` now. Never null; a file that fails to load
    // gives an asset without data whose error has been logged.
    static std::shared_ptr<SkeletonDataAsset> Load(std::string_view address);
    // Parses text already read (an asset store that read the file itself).
    static std::shared_ptr<SkeletonDataAsset> FromText(std::string_view address,
                                                       std::string_view text);
    // Wraps data built in code (tools, tests).
    static std::shared_ptr<SkeletonDataAsset> FromData(std::shared_ptr<const SkeletonData> data);

    const std::string& address() const { return address_; }
    // The skeleton data, or null when the file did not load.
    const std::shared_ptr<const SkeletonData>& GetSkeletonData() const { return data_; }
    bool valid() const { return data_ != nullptr; }
    const std::string& error() const { return error_; }

  private:
    std::string address_;
    std::shared_ptr<const SkeletonData> data_;
    std::string error_;
};

}  // namespace gd
