#pragma once
// A value between minValue and maxValue shown by a fill rectangle (stretched from the start to
// the value) and a handle (placed at the value). While interactable, pressing or dragging on
// it sets the value from the pointer.
#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace gd {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    UIEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;

    float minValue() const { return minValue_; }
    void minValue(float v);
    float maxValue() const { return maxValue_; }
    void maxValue(float v);
    float value() const { return value_; }
    void value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 along the bar.
    float normalizedValue() const;
    void normalizedValue(float v);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

  private:
    void Set(float v, bool notify);
    void UpdateVisuals() const;
    void SetFromPointer(const PointerEventData& eventData);
    float minValue_ = 0, maxValue_ = 1, value_ = 0;
};

}  // namespace gd
