#pragma once
// Per-frame interfaces of core components, called by LifeCycleComponent.
namespace LW {

class IUpdate {
  public:
    virtual ~IUpdate() = default;
    virtual void Update() = 0;
};

class ILateUpdate {
  public:
    virtual ~ILateUpdate() = default;
    virtual void LateUpdate() = 0;
};

}  // namespace LW
