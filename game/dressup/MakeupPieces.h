#pragma once
// The pieces in the makeup kit: cheek palettes (taken with the brush), lipsticks with a cap,
// and eye pieces. Each says which makeup item it puts on the doll and where its home is.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/Configs.h"

namespace pd {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace pd

namespace pd::game {

class IMakeup {
public:
    virtual ~IMakeup() = default;
    virtual int Index() const = 0;
    virtual Configs::MAKE_UP_TYPE MkType() const = 0;
    virtual void OnPick() = 0;
    virtual void OnRelease() = 0;
    virtual void EquipItem() = 0;
    virtual Transform* GetTransform() = 0;
    virtual Vec3 GetOriginPos() const = 0;
};

// The makeup piece an object carries, if any.
IMakeup* MakeupOf(GameObject* go);

class MkCheeks : public Component, public IMakeup {
    PD_COMPONENT(MkCheeks)
public:
    int Index() const override;
    Configs::MAKE_UP_TYPE MkType() const override { return _mkType; }
    void OnPick() override {}
    void OnRelease() override {}
    void EquipItem() override {}
    Transform* GetTransform() override { return transform(); }
    Vec3 GetOriginPos() const override;

    static void RegisterType();

    Configs::MAKE_UP_TYPE _mkType = Configs::MAKE_UP_TYPE::CHEEK;
};

class MkLips : public Component, public IMakeup {
    PD_COMPONENT(MkLips)
public:
    static constexpr float CAP_OPEN_Y = 0.8f;
    static constexpr float CAP_CLOSE_Y = 0.325f;

    int Index() const override { return _index; }
    Configs::MAKE_UP_TYPE MkType() const override { return _mkType; }
    void OnPick() override;
    void OnRelease() override;
    void EquipItem() override {}
    Transform* GetTransform() override { return transform(); }
    Vec3 GetOriginPos() const override;
    void EnableCap(bool isOpen);

    static void RegisterType();

    Configs::MAKE_UP_TYPE _mkType = Configs::MAKE_UP_TYPE::LIPS;
    Ref<GameObject> _slot;
    Ref<SpriteRenderer> _cap;
    int _index = 0;

protected:
    void OnDestroy() override;
};

class MkEyes : public Component, public IMakeup {
    PD_COMPONENT(MkEyes)
public:
    int Index() const override { return _index; }
    Configs::MAKE_UP_TYPE MkType() const override { return _mkType; }
    void OnPick() override {}
    // Back home and shown.
    void OnRelease() override;
    // Back home but hidden: the doll wears it.
    void EquipItem() override;
    Transform* GetTransform() override { return transform(); }
    Vec3 GetOriginPos() const override;
    bool IsShown() const;

    static void RegisterType();

    Configs::MAKE_UP_TYPE _mkType = Configs::MAKE_UP_TYPE::EYES;
    Ref<GameObject> _slot;
    int _index = 0;

protected:
    void OnDestroy() override;

private:
    void PlaceHome(float alpha);
};

}  // namespace pd::game
