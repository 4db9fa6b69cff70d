// The fields of the UI toolkit's components that prefab and scene files may set, and that
// copies of live objects take over.
#include "platform/assets/FieldBinding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace gd {
namespace {
// Pairs the spelling used in files with its enumerator. Entries are matched by name and not by
// position, so reordering an enum leaves its table right, but a new enumerator needs an entry here
// before a file can name it.
template <class E>
using Names = std::vector<std::pair<std::string, E>>;
}  // namespace

// A name given twice is an overloaded pair: the first pointer resolves to the getter and the
// second to the setter, as with anchoredPosition() and anchoredPosition(v). These values therefore
// pass through the component's own accessors and are not written straight into its members.
GD_REGISTER_FIELDS(RectTransform,
                   Field("anchorMin", &RectTransform::anchorMin, &RectTransform::anchorMin),
                   Field("anchorMax", &RectTransform::anchorMax, &RectTransform::anchorMax),
                   Field("pivot", &RectTransform::pivot, &RectTransform::pivot),
                   Field("sizeDelta", &RectTransform::sizeDelta, &RectTransform::sizeDelta),
                   Field("offsetMin", &RectTransform::offsetMin, &RectTransform::offsetMin),
                   Field("offsetMax", &RectTransform::offsetMax, &RectTransform::offsetMax),
                   Field("anchoredPosition", &RectTransform::anchoredPosition,
                         &RectTransform::anchoredPosition));

// Text derives from Graphic, and its own list below does not repeat these two fields, so a change
// to how colour is bound belongs here.
GD_REGISTER_FIELDS(Graphic, Field("color", &Graphic::color, &Graphic::color),
                   Field("raycastTarget", &Graphic::raycastTarget, &Graphic::raycastTarget));

// The file's key "imageType" differs from the member it sets, which is `type`; the other keys here
// match their C++ names. Only sprite and fillAmount go through accessors, the rest are bound as
// plain members.
GD_REGISTER_FIELDS(Image, Field("sprite", &Image::sprite, &Image::sprite),
                   Field("fillAmount", &Image::fillAmount, &Image::fillAmount),
                   EnumField("imageType", &Image::type,
                             Names<ImageType>{{"Simple", ImageType::Simple},
                                              {"Sliced", ImageType::Sliced},
                                              {"Tiled", ImageType::Tiled},
                                              {"Filled", ImageType::Filled}}),
                   EnumField("fillMethod", &Image::fillMethod,
                             Names<FillMethod>{{"Horizontal", FillMethod::Horizontal},
                                               {"Vertical", FillMethod::Vertical},
                                               {"Radial90", FillMethod::Radial90},
                                               {"Radial180", FillMethod::Radial180},
                                               {"Radial360", FillMethod::Radial360}}),
                   Field("fillOrigin", &Image::fillOrigin),
                   Field("fillClockwise", &Image::fillClockwise),
                   Field("preserveAspect", &Image::preserveAspect));

// The order of this list matters. Copying a label with "Hello" and maxVisibleCharacters 3 first
// sets the text, which puts the count back to -1, and then writes 3; the other way round the copy
// would end at -1 and show the whole word. The plain members need no setter because font, size,
// alignment, wrapping, spacing and the rich-text switch are part of what the cached layout is
// compared against. "Overflow" appears in two tables, but each table is typed by its own enum, so
// the two do not mix.
GD_REGISTER_FIELDS(Text, Field("text", &Text::text, &Text::text), Field("font", &Text::font),
                   Field("fontSize", &Text::fontSize),
                   EnumField("alignment", &Text::alignment,
                             Names<TextAnchor>{{"UpperLeft", TextAnchor::UpperLeft},
                                               {"UpperCenter", TextAnchor::UpperCenter},
                                               {"UpperRight", TextAnchor::UpperRight},
                                               {"MiddleLeft", TextAnchor::MiddleLeft},
                                               {"MiddleCenter", TextAnchor::MiddleCenter},
                                               {"MiddleRight", TextAnchor::MiddleRight},
                                               {"LowerLeft", TextAnchor::LowerLeft},
                                               {"LowerCenter", TextAnchor::LowerCenter},
                                               {"LowerRight", TextAnchor::LowerRight}}),
                   EnumField("horizontalOverflow", &Text::horizontalOverflow,
                             Names<HorizontalWrapMode>{{"Wrap", HorizontalWrapMode::Wrap},
                                                       {"Overflow", HorizontalWrapMode::Overflow}}),
                   EnumField("verticalOverflow", &Text::verticalOverflow,
                             Names<VerticalWrapMode>{{"Truncate", VerticalWrapMode::Truncate},
                                                     {"Overflow", VerticalWrapMode::Overflow}}),
                   Field("supportRichText", &Text::supportRichText),
                   Field("lineSpacing", &Text::lineSpacing),
                   Field("outlineWidth", &Text::outlineWidth),
                   Field("outlineColor", &Text::outlineColor),
                   // After "text": setting the text shows all of it.
                   Field("maxVisibleCharacters", &Text::maxVisibleCharacters));

// Only interactable goes through accessors; the target graphic and the three colours are bound as
// members, so writing them runs no code of the component. Toggle derives from Selectable and does
// not list these again.
GD_REGISTER_FIELDS(Selectable,
                   Field("interactable", &Selectable::interactable, &Selectable::interactable),
                   Field("targetGraphic", &Selectable::targetGraphic),
                   Field("normalColor", &Selectable::normalColor),
                   Field("pressedColor", &Selectable::pressedColor),
                   Field("disabledColor", &Selectable::disabledColor));

// Loading uses SetIsOnWithoutNotify, so restoring a saved state does not call this toggle's
// listeners. isOn stands before group: on a new toggle group_ is still empty at that point, so the
// rule that keeps the last one on cannot refuse the value. Setting the group afterwards registers
// an active toggle and, if it is on, switches the others off, and those do send their notices.
GD_REGISTER_FIELDS(Toggle, Field("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify),
                   Field("graphic", &Toggle::graphic),
                   Field("group", &Toggle::group, &Toggle::group));

// The group's list of toggles is not a field: membership comes from the "group" field of each
// toggle and its registration, so a copied group does not take over the original's toggles through
// this list.
GD_REGISTER_FIELDS(ToggleGroup, Field("allowSwitchOff", &ToggleGroup::allowSwitchOff));

// Keep value last: minValue, maxValue and wholeNumbers already hold their new values when it is
// set. It is written through SetValueWithoutNotify and not through the value setter that DOValue
// uses.
GD_REGISTER_FIELDS(Slider, Field("fillRect", &Slider::fillRect),
                   Field("handleRect", &Slider::handleRect),
                   EnumField("direction", &Slider::direction,
                             Names<SliderDirection>{{"LeftToRight", SliderDirection::LeftToRight},
                                                    {"RightToLeft", SliderDirection::RightToLeft},
                                                    {"BottomToTop", SliderDirection::BottomToTop},
                                                    {"TopToBottom", SliderDirection::TopToBottom}}),
                   Field("minValue", &Slider::minValue, &Slider::minValue),
                   Field("maxValue", &Slider::maxValue, &Slider::maxValue),
                   Field("wholeNumbers", &Slider::wholeNumbers),
                   Field("value", &Slider::value, &Slider::SetValueWithoutNotify));

// A GuideStep of type UI saves this sortingOrder in its Start and writes it back on later steps,
// so an order set after that lasts only until the next guide event.
GD_REGISTER_FIELDS(Canvas,
                   Field("overrideSorting", &Canvas::overrideSorting, &Canvas::overrideSorting),
                   Field("sortingOrder", &Canvas::sortingOrder, &Canvas::sortingOrder));

GD_REGISTER_FIELDS(CanvasScaler, Field("referenceResolution", &CanvasScaler::referenceResolution),
                   Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight));

// Here interactable is bound as a plain member, unlike the one of Selectable, which has a getter
// and a setter.
GD_REGISTER_FIELDS(CanvasGroup, Field("alpha", &CanvasGroup::alpha),
                   Field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
                   Field("interactable", &CanvasGroup::interactable));

}  // namespace gd
