#include "platform/physics/ContactTracker.hpp"

#include <algorithm>
#include <map>

namespace tb {

ContactTracker::ObjectPair ContactTracker::keyOf(bool trigger, const Object& x, const Object& y)
{
    const TrackKey kx = TrackKey::of(x);
    const TrackKey ky = TrackKey::of(y);
    return kx < ky ? ObjectPair{kx, ky, trigger} : ObjectPair{ky, kx, trigger};
}

ContactTracker::Event ContactTracker::ended(const Contact& c)
{
    return Event{Kind::TriggerExit, c.id, c.first, c.second, c.toldFirst, c.toldSecond};
}

std::vector<ContactTracker::Event> ContactTracker::update(const std::vector<Touch>& touches)
{
    // This step's touches, one group per object pair, in the order first found.
    std::vector<Contact> found;
    std::map<ObjectPair, std::size_t> index;
    for (const Touch& t : touches) {
        const ObjectPair key = keyOf(t.trigger, *t.first, *t.second);
        auto [it, fresh] = index.try_emplace(key, found.size());
        if (fresh) {
            Contact c;
            c.key = key;
            c.first = Ref<Object>(t.first);
            c.second = Ref<Object>(t.second);
            found.push_back(std::move(c));
        }
        found[it->second].colliders.push_back(t.colliders);
    }

    std::vector<Event> events;
    std::vector<Contact> next;
    next.reserve(found.size());
    std::vector<bool> continued(found.size(), false);
    for (Contact& c : contacts_) {
        const auto it = index.find(c.key);
        if (it == index.end() || !c.first || !c.second) {
            if (c.key.trigger && (c.toldFirst || c.toldSecond))
                events.push_back(ended(c));
            continue;
        }
        continued[it->second] = true;
        c.colliders = std::move(found[it->second].colliders);
        next.push_back(std::move(c));
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (continued[i])
            continue;
        Contact& c = found[i];
        c.id = nextId_++;
        events.push_back(Event{c.key.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, c.id, c.first, c.second,
                               false, false});
        next.push_back(std::move(c));
    }
    contacts_ = std::move(next);
    return events;
}

std::vector<ContactTracker::Event> ContactTracker::leave(TrackKey collider)
{
    std::vector<Event> events;
    std::erase_if(contacts_, [&](Contact& c) {
        std::erase_if(c.colliders, [&](const ColliderPair& p) { return p.holds(collider); });
        if (!c.colliders.empty())
            return false;
        if (c.key.trigger && (c.toldFirst || c.toldSecond))
            events.push_back(ended(c));
        return true;
    });
    return events;
}

bool ContactTracker::tell(std::uint64_t contact, bool firstSide)
{
    for (Contact& c : contacts_)
        if (c.id == contact) {
            (firstSide ? c.toldFirst : c.toldSecond) = true;
            return true;
        }
    return false;
}

} // namespace tb
