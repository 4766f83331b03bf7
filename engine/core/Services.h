#pragma once
// The interfaces one subsystem offers the others in a world, by interface type. The owner
// provides itself when it wakes and withdraws when it goes; users look the interface up
// when they need it, so a stand-in a test puts in a world goes with that world.
//
//   void UIManager::Awake() { world().services().Provide<UiHooks>(this); }
//   void UIManager::OnDestroy() { world().services().Withdraw<UiHooks>(this); }
//   if (auto* ui = world().services().Find<UiHooks>()) ui->ShowToast("Saved");
//
// With two providers of one interface the later one answers until it withdraws.
#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace pd {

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
    void Clear() { providers_.clear(); }

private:
    std::unordered_map<std::type_index, std::vector<void*>> providers_;
};

}  // namespace pd
