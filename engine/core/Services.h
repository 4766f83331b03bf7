#pragma once
// The interfaces one subsystem offers the others in a world, by interface type. The owner
// provides itself when it wakes and withdraws when it goes; users look the interface up
// when they need it, so a stand-in a test puts in a world goes with that world.
//
//   void UIManager::Awake() { world().services().Provide<UiHooks>(this); }
//   void UIManager::OnDestroy() { world().services().Withdraw<UiHooks>(this); }
//   if (auto* ui = world().services().Require<UiHooks>()) ui->ShowToast("Saved");
//
// Require is for an interface that must be there in a whole game: without a provider it
// answers null as Find does, and logs one error naming the interface and the caller (the
// tests' harness turns that error into a failure). Find is for one that may be missing
// (a scene without a doll house, a test seam with a fallback): it stays quiet.
//
// With two providers of one interface the later one answers until it withdraws.
#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/SourceLocation.h"

namespace pd {

// The interfaces a subsystem asks for, named once beside it so a test can check that a whole
// scene provides them: `using RequiredHooks = InterfaceList<UiHooks, AdsHooks>;`.
template <class... I> struct InterfaceList {};

class Services {
public:
    template <class I> void Provide(I* provider) {
        if (!provider) return;
        auto& list = providers_[std::type_index(typeid(I))];
        list.erase(std::remove(list.begin(), list.end(), static_cast<void*>(provider)), list.end());
        list.push_back(provider);
    }
    template <class I> void Withdraw(I* provider) {
        auto it = providers_.find(std::type_index(typeid(I)));
        if (it == providers_.end()) return;
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), static_cast<void*>(provider)), list.end());
    }
    template <class I> I* Find() const {
        auto it = providers_.find(std::type_index(typeid(I)));
        return it == providers_.end() || it->second.empty() ? nullptr : static_cast<I*>(it->second.back());
    }
    template <class I> I* Require(SourceLocation caller = SourceLocation::current()) const {
        I* found = Find<I>();
        if (!found) ReportMissing(typeid(I), caller);
        return found;
    }
    // The names of the listed interfaces nobody provides now.
    template <class... I> std::vector<std::string> Unprovided(InterfaceList<I...>) const {
        std::vector<std::string> names;
        (void)std::initializer_list<int>{(Find<I>() ? 0 : (names.push_back(InterfaceName(typeid(I))), 0))...};
        return names;
    }
    void Clear() { providers_.clear(); }

    // The readable name of an interface type ("pd::game::UiHooks").
    static std::string InterfaceName(const std::type_info& type);
    // The start of the error a missing required interface logs.
    static constexpr const char* kMissingText = "required interface without a provider: ";

private:
    void ReportMissing(const std::type_info& type, const SourceLocation& caller) const;

    std::unordered_map<std::type_index, std::vector<void*>> providers_;
    // Each interface and calling line is reported once.
    mutable std::set<std::string> reported_;
};

}  // namespace pd
