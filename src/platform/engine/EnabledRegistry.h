#pragma once
#include <vector>

// The enabled, active components of one type, so the renderer and other systems can
// iterate them every frame without searching the scene. A component adds itself in
// OnEnable and removes itself in OnDisable and in its destructor (engine teardown skips
// OnDisable). Add and remove never allocate once the vectors have grown.
//
// AnyOrder removal swaps the last entry into the hole; EnableOrder removal keeps the
// order in which entries were enabled (for the few cameras and lights, where "first"
// must mean something).
enum class RegistryOrder { AnyOrder, EnableOrder };

template <class T, RegistryOrder order = RegistryOrder::AnyOrder>
class EnabledRegistry {
public:
    // A member's position in the registry. A copy (template spawn) starts unregistered.
    class Handle {
    public:
        Handle() = default;
        Handle(const Handle&) {}
        Handle& operator=(const Handle&) { return *this; }
        bool registered() const { return index_ >= 0; }

    private:
        friend class EnabledRegistry;
        int index_ = -1;
    };

    const std::vector<T*>& Items() const { return items_; }

    void Add(T* item, Handle& handle) {
        if (handle.registered()) return;
        handle.index_ = static_cast<int>(items_.size());
        items_.push_back(item);
        handles_.push_back(&handle);
    }

    void Remove(Handle& handle) {
        if (!handle.registered()) return;
        const size_t i = static_cast<size_t>(handle.index_);
        if constexpr (order == RegistryOrder::AnyOrder) {
            items_[i] = items_.back();
            handles_[i] = handles_.back();
            handles_[i]->index_ = static_cast<int>(i);
        } else {
            for (size_t j = i + 1; j < items_.size(); ++j) {
                items_[j - 1] = items_[j];
                handles_[j - 1] = handles_[j];
                handles_[j - 1]->index_ = static_cast<int>(j - 1);
            }
        }
        items_.pop_back();
        handles_.pop_back();
        handle.index_ = -1;
    }

private:
    std::vector<T*> items_;
    std::vector<Handle*> handles_;
};
