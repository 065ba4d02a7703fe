/*
 * Turns each step's list of touching collider pairs into enter and exit events between objects.
 * `update` maps the touches to contacts through `contactFor`, refilling `holds_`, then drops the
 * contacts that were not held and appends the new ones. Between updates `leave` uses those same
 * holds to end contacts early. `tell` records which sides have heard an enter, and that decides
 * who is sent a trigger's exit.
 */
#include "platform/physics/ContactTracker.hpp"

#include <algorithm>

namespace tb {

// The trigger flag is part of the key, so two objects can have a trigger contact and a solid one
// at the same time.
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

std::uint64_t ContactTracker::contactFor(const ObjectPair& key, const Touch& t)
{
    // A contact whose object is gone ends, and the pair begins anew.
    for (Contact& c : contacts_)
        if (c.key == key && c.first && c.second) {
            c.heldThisStep = true;
            return c.id;
        }
    // Further collider pairs of the same two objects join the contact that the first one began.
    for (const Contact& c : beginning_)
        if (c.key == key)
            return c.id;
    Contact c;
    c.id = nextId_++;
    c.key = key;
    c.first = Ref<Object>(t.first);
    c.second = Ref<Object>(t.second);
    beginning_.push_back(c);
    return c.id;
}

const std::vector<ContactTracker::Event>& ContactTracker::update(const std::vector<Touch>& touches)
{
    // Contacts are few: plain searches of short lists, with nothing to allocate.
    for (Contact& c : contacts_)
        c.heldThisStep = false;
    holds_.clear();
    beginning_.clear();
    for (const Touch& t : touches)
        holds_.push_back(Hold{contactFor(keyOf(t.trigger, *t.first, *t.second), t), t.colliders});

    events_.clear();
    std::erase_if(contacts_, [&](const Contact& c) {
        if (c.heldThisStep)
            return false;
        // An enter that neither side heard gets no exit, and collision contacts end silently.
        if (c.key.trigger && (c.toldFirst || c.toldSecond))
            events_.push_back(ended(c));
        return true;
    });
    for (const Contact& c : beginning_) {
        events_.push_back(Event{c.key.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, c.id, c.first, c.second,
                                false, false});
        contacts_.push_back(c);
    }
    return events_;
}

std::vector<ContactTracker::Event> ContactTracker::leave(TrackKey collider)
{
    // A separate list leaves `events_` untouched for a caller still walking what `update`
    // returned.
    std::vector<Event> events;
    std::erase_if(holds_, [&](const Hold& h) { return h.colliders.holds(collider); });
    std::erase_if(contacts_, [&](const Contact& c) {
        if (std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.contact == c.id; }))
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
