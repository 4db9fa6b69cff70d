#pragma once
// Calls a function on each element and hands the sequence back, so calls can be chained.
namespace LW {

class IEnumerableExtension {
  public:
    template <class Source, class F>
    static Source& RunMethod(Source& source, F&& keySelector) {
        for (auto& element : source) keySelector(element);
        return source;
    }
};

}  // namespace LW
