#pragma once
// Base of the eight core components: plain objects owned by GameComponent, not scene objects.
namespace LW {

class BaseComponent {
  public:
    BaseComponent() = default;
    virtual ~BaseComponent() = default;
    BaseComponent(const BaseComponent&) = delete;
    BaseComponent& operator=(const BaseComponent&) = delete;

    // Called once, right after registration: the registry already finds this component.
    virtual void InIt() {}
    // Called when the component is removed.
    virtual void End() {}
};

}  // namespace LW
