#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace tb {

// Everything a Ref<T> may point at: scene objects and their components. Each lives in one
// slot of a process-wide table; the slot's generation moves on when the target goes away, so
// every Ref that still names the old generation reads as empty from then on.
class Trackable {
public:
    Trackable();
    // A copy is a new thing with its own slot (copies of template objects).
    Trackable(const Trackable&);
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable();

    std::uint32_t trackSlot() const { return slot_; }
    std::uint32_t trackGeneration() const;

private:
    std::uint32_t slot_ = 0;
};

namespace detail {

struct TrackSlot {
    Trackable* target = nullptr;
    std::uint32_t generation = 1;
};
// The table's slots as they are now, for the lookups every Ref makes (kept by Ref.cpp). Slot 0
// stays empty so a default Ref never matches anything.
extern constinit const TrackSlot* trackSlots;
extern constinit std::uint32_t trackSlotCount;

inline Trackable* lookupTrackable(std::uint32_t slot, std::uint32_t generation)
{
    if (slot >= trackSlotCount)
        return nullptr;
    const TrackSlot& s = trackSlots[slot];
    return s.generation == generation ? s.target : nullptr;
}

} // namespace detail

// A checked handle to an object or component that may go missing: empty when unset or
// once its target was destroyed (including by a scene unload). `if (!ref) return;` is the
// rule "a missing reference ends the current step".
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
    {
        if (target) {
            slot_ = target->trackSlot();
            generation_ = target->trackGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(other.get())
    {
    }

    T* get() const
    {
        Trackable* t = detail::lookupTrackable(slot_, generation_);
        return t ? static_cast<T*>(t) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // The target as a more specific type, empty when it is not one.
    template <class U>
    Ref<U> as() const
    {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void reset() { slot_ = generation_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// The rule of the game's static instances: a behaviour takes the slot only when it is empty
// (an instance destroyed with an earlier scene counts as empty).
template <class T>
bool claimSingleton(Ref<T>& slot, T& self)
{
    if (slot)
        return false;
    slot = Ref<T>(self);
    return true;
}

} // namespace tb
