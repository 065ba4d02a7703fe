#pragma once

#include "platform/Object.hpp"
#include "platform/Ref.hpp"

#include <compare>
#include <cstdint>
#include <vector>

namespace tb {

// Names one object or component for as long as it lives: a recycled slot has a new generation.
struct TrackKey {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    static TrackKey of(const Trackable& t) { return TrackKey{t.trackSlot(), t.trackGeneration()}; }
    auto operator<=>(const TrackKey&) const = default;
};

// Two colliders, in a fixed order whichever way they were given.
struct ColliderPair {
    TrackKey a;
    TrackKey b;

    static ColliderPair of(TrackKey x, TrackKey y) { return x < y ? ColliderPair{x, y} : ColliderPair{y, x}; }
    bool holds(TrackKey k) const { return a == k || b == k; }
    auto operator<=>(const ColliderPair&) const = default;
};

// The touches between pairs of objects from one step to the next. A contact joins two objects
// while any of their collider pairs touches; it begins with an enter and (for triggers) ends
// with an exit, each told only to a side that heard the enter.
class ContactTracker {
public:
    // What the step found touching.
    struct Touch {
        bool trigger = false;
        ColliderPair colliders;
        Object* first = nullptr;  // owner of the collider met first in registration order
        Object* second = nullptr;
    };

    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };

    struct Event {
        Kind kind = Kind::TriggerEnter;
        std::uint64_t contact = 0;
        Ref<Object> first;
        Ref<Object> second;
        bool toldFirst = false;  // exits: the sides that heard the enter
        bool toldSecond = false;
    };

    // Compares this step's touches with the last: exits for contacts no longer held (in the
    // order they began), then enters for new ones (in the order found). The list is kept until
    // the next update.
    const std::vector<Event>& update(const std::vector<Touch>& touches);
    // A collider left the world: contacts that only it held end now.
    std::vector<Event> leave(TrackKey collider);
    // Marks that one side is about to hear a contact's enter; false when the contact has ended
    // meanwhile (an earlier handler switched something off).
    bool tell(std::uint64_t contact, bool firstSide);
    std::size_t size() const { return contacts_.size(); }
    void clear()
    {
        contacts_.clear();
        holds_.clear();
    }

private:
    struct ObjectPair {
        TrackKey a;
        TrackKey b;
        bool trigger = false;
        auto operator<=>(const ObjectPair&) const = default;
    };

    struct Contact {
        std::uint64_t id = 0;
        ObjectPair key;
        Ref<Object> first;
        Ref<Object> second;
        bool toldFirst = false;
        bool toldSecond = false;
        bool heldThisStep = false;
    };

    // A collider pair holding a contact.
    struct Hold {
        std::uint64_t contact = 0;
        ColliderPair colliders;
    };

    static ObjectPair keyOf(bool trigger, const Object& x, const Object& y);
    static Event ended(const Contact& c);
    // The contact of this step's touch between `key`'s objects: a held one, else one that begins now.
    std::uint64_t contactFor(const ObjectPair& key, const Touch& t);

    // Kept from step to step with their capacity: a steady fight allocates nothing here.
    std::vector<Contact> contacts_; // in the order they began
    std::vector<Hold> holds_;
    std::vector<Contact> beginning_; // this step's new contacts, in the order found
    std::vector<Event> events_;
    std::uint64_t nextId_ = 1;
};

} // namespace tb
