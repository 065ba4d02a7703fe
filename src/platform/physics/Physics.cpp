/*
 * Runs the simulation step and the spatial queries over the registered colliders and bodies.
 * `step` gathers the running ones into `entries_` and `moving_`, moves the bodies, pushes
 * overlapping solids apart, records what touches and only then sends the events, so handlers run
 * once the gathered data has been dropped. During the step, positions change through `moveBody`,
 * which shifts the transform and the gathered shapes together. The queries ignore the gathered
 * data and ask each collider for its present shape.
 */
#include "platform/physics/Physics.hpp"

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Narrowphase.hpp"
#include "platform/physics/Rigidbody.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace tb {
namespace {

constexpr float kGravityMetresPerSecondSquared = 9.81f;
// Solid colliders this close (metres) still touch: a body resting where the last push left it
// keeps its contact instead of starting a new one every step.
constexpr float kContactSkinMetres = 0.001f;
// A body that would move farther in one step than this fraction of its thinnest collider's
// half thickness is swept along its path instead of jumping.
constexpr float kSweepFraction = 0.5f;
// Parting one pair can push a body into another, so the pairs are gone over again, up to this many
// times or until a pass pushes nothing.
constexpr int kSolverPasses = 4;
// Floor for the mass, so that a zero or negative one still gives a finite inverse, at most 1 /
// 0.0001 = 10000.
constexpr float kLightestKilograms = 1e-4f;
// One bit per layer in a 32-bit mask. `validLayer` has to pass before a shift, because shifting by
// 32 or by a negative amount is undefined.
constexpr int kLayers = 32;

bool validLayer(int layer) { return layer >= 0 && layer < kLayers; }

// The nearest running body on the object or above it.
Rigidbody* bodyOf(const Object& object)
{
    // A body that is switched off does not end the search, so the collider may belong to one
    // farther up.
    for (const Object* o = &object; o; o = o->transform().parent())
        if (Rigidbody* b = o->get<Rigidbody>(); b && b->isActiveAndEnabled())
            return b;
    return nullptr;
}

} // namespace

Physics::Physics() : gravity_(0.0f, -kGravityMetresPerSecondSquared, 0.0f) { layerMasks_.fill(kAllLayers); }

// ---- settings ----

void Physics::ignoreCollision(const Collider& a, const Collider& b, bool ignore)
{
    // The ordered pair makes (a, b) and (b, a) the same entry.
    const ColliderPair pair = ColliderPair::of(TrackKey::of(a), TrackKey::of(b));
    if (ignore)
        ignored_.insert(pair);
    else
        ignored_.erase(pair);
}

bool Physics::ignoring(const Collider& a, const Collider& b) const
{
    return ignored_.count(ColliderPair::of(TrackKey::of(a), TrackKey::of(b))) > 0;
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore)
{
    if (!validLayer(a) || !validLayer(b))
        return;
    const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
    if (ignore) {
        // Both masks are changed so that `layersCollide` needs to read only one: ignoring layers 3
        // and 5 clears bit 5 of mask 3 and bit 3 of mask 5.
        layerMasks_[ia] &= ~(1u << b);
        layerMasks_[ib] &= ~(1u << a);
    } else {
        layerMasks_[ia] |= 1u << b;
        layerMasks_[ib] |= 1u << a;
    }
}

bool Physics::layersCollide(int a, int b) const
{
    return validLayer(a) && validLayer(b) && (layerMasks_[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

// ---- membership ----

namespace {

// Members join at the end with their running state; a member that left without saying so
// (freed unseen) reads as empty and is skipped, and dropped at the next leave.
template <class T>
void join(std::vector<Ref<T>>& list, RunningMarks& running, T& member)
{
    // The list and the marks share indexes, so they must grow and shrink together.
    list.emplace_back(member);
    running.resize(list.size());
    running.mark(list.size() - 1, member.running());
}

template <class T>
void leave(std::vector<Ref<T>>& list, RunningMarks& running, T& member)
{
    // Runs backwards, so that an erase shifts only members that were already checked.
    for (std::size_t i = list.size(); i-- > 0;)
        if (!list[i] || list[i].get() == &member) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            running.erase(i);
        }
}

template <class T>
void markRunning(const std::vector<Ref<T>>& list, RunningMarks& running, T& member)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &member)
            running.mark(i, member.running());
}

} // namespace

void Physics::addCollider(Collider& c) { join(colliders_, runningColliders_, c); }

void Physics::removeCollider(Collider& c)
{
    // The exits go out, and their handlers run, before the collider is taken off the list. Ignored
    // pairs that name it are forgotten afterwards, so a collider added again starts with none.
    colliderLeft(c);
    leave(colliders_, runningColliders_, c);
    const TrackKey key = TrackKey::of(c);
    std::erase_if(ignored_, [&](const ColliderPair& p) { return p.holds(key); });
}

void Physics::colliderLeft(Collider& c) { dispatch(contacts_.leave(TrackKey::of(c))); }

void Physics::addBody(Rigidbody& b) { join(bodies_, runningBodies_, b); }

void Physics::removeBody(Rigidbody& b) { leave(bodies_, runningBodies_, b); }

void Physics::runningChanged(Collider& c) { markRunning(colliders_, runningColliders_, c); }

void Physics::runningChanged(Rigidbody& b) { markRunning(bodies_, runningBodies_, b); }

// Contacts are dropped without sending exits. Registered colliders and bodies, layer masks and
// gravity stay.
void Physics::reset()
{
    ignored_.clear();
    contacts_.clear();
    entries_.clear();
    moving_.clear();
    touches_.clear();
}

// ---- the step ----

void Physics::step(Scene& scene, float dt)
{
    // Written as a negation so that a NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f))
        return;
    // The order matters: `integrate` and `resolve` shift the gathered shapes, and `detect` must
    // see where they ended up.
    gather(scene);
    integrate(dt);
    resolve();
    detect();
    // Entries hold raw pointers, and handlers may destroy what they point to, so they are cleared
    // before the first event is sent.
    entries_.clear();
    moving_.clear();
    dispatch(contacts_.update(touches_));
}

void Physics::gather(Scene& scene)
{
    entries_.clear();
    moving_.clear();
    // Bodies come before colliders, because each collider looks up its body's index in `moving_`.
    // A kinematic body is left out here but still counts as its colliders' `body`, which lets them
    // set off triggers without being moved by the step.
    for (std::size_t i = runningBodies_.next(0); i < bodies_.size(); i = runningBodies_.next(i + 1)) {
        Rigidbody* b = bodies_[i].get();
        if (b && b->isActiveAndEnabled() && !b->isKinematic)
            moving_.push_back(Moving{b, 1.0f / std::max(b->mass, kLightestKilograms), 0, 0, 0.0f});
    }
    for (std::size_t i = runningColliders_.next(0); i < colliders_.size(); i = runningColliders_.next(i + 1)) {
        Collider* c = colliders_[i].get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        Object& o = c->object();
        // The masks have no bit for such a layer, so the collider sits out this step.
        if (!validLayer(o.layer())) {
            scene.world().log().contentError("Object '" + o.name() + "' is on layer " + std::to_string(o.layer()) +
                                             "; physics layers are 0 to 31");
            continue;
        }
        Entry e;
        e.collider = c;
        e.object = &o;
        e.body = bodyOf(o);
        e.key = TrackKey::of(*c);
        e.shape = c->worldShape();
        e.bounds = e.shape.bounds();
        e.layer = o.layer();
        e.trigger = c->isTrigger;
        // Only colliders of a body in `moving_` get an index; those of a kinematic body, or of
        // none, keep the default.
        for (std::size_t m = 0; m < moving_.size(); ++m)
            if (moving_[m].body == e.body)
                e.dynamic = static_cast<int>(m);
        if (e.dynamic >= 0) {
            Moving& m = moving_[static_cast<std::size_t>(e.dynamic)];
            ++m.colliderCount;
            // Triggers do not count, as they are not swept. Zero means no solid collider so far,
            // so thicknesses of 0.5 and then 0.2 leave 0.2.
            if (!e.trigger)
                m.thinnest = m.thinnest > 0.0f ? std::min(m.thinnest, e.shape.thinnest()) : e.shape.thinnest();
        }
        entries_.push_back(e);
    }
    // Each moving body's colliders, side by side in one list.
    std::size_t next = 0;
    // Turns the counts into start offsets: bodies with 2, 0 and 3 colliders start at 0, 2 and 2 in
    // a list of 5. The counts return to zero because the loop below uses them as write positions,
    // which brings them back to their totals.
    for (Moving& m : moving_) {
        m.firstCollider = next;
        next += m.colliderCount;
        m.colliderCount = 0;
    }
    movingColliders_.resize(next);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].dynamic >= 0) {
            Moving& m = moving_[static_cast<std::size_t>(entries_[i].dynamic)];
            movingColliders_[m.firstCollider + m.colliderCount++] = i;
        }
}

bool Physics::meets(const Entry& a, const Entry& b) const
{
    // Colliders of one object or one body do not meet, so the parts of a compound body never push
    // each other away.
    if (a.object == b.object || (a.body && a.body == b.body))
        return false;
    if (!layersCollide(a.layer, b.layer))
        return false;
    return ignored_.empty() || ignored_.count(ColliderPair::of(a.key, b.key)) == 0;
}

// Shifts the gathered shapes instead of rebuilding them from their colliders, and refreshes the
// bounds, which later overlap tests read.
void Physics::moveBody(std::size_t moving, const glm::vec3& offset)
{
    Moving& m = moving_[moving];
    m.body->transform().translate(offset);
    for (std::size_t i : collidersOf(m)) {
        entries_[i].shape.translate(offset);
        entries_[i].bounds = entries_[i].shape.bounds();
    }
}

void Physics::integrate(float dt)
{
    for (std::size_t m = 0; m < moving_.size(); ++m) {
        Rigidbody& b = *moving_[m].body;
        // Forces pass through the mass while gravity is added as an acceleration, so light and
        // heavy bodies fall alike. The stored force is used up by this one step.
        glm::vec3 acceleration = b.force_ * moving_[m].inverseMass;
        if (b.useGravity)
            acceleration += gravity_;
        b.force_ = glm::vec3(0.0f);
        b.velocity += acceleration * dt;
        // Dividing, rather than subtracting, means that strong drag can slow a body but not turn
        // it around: a drag of 5 over 0.02 s divides the velocity by 1.1. Negative drag counts as
        // zero.
        b.velocity /= 1.0f + std::max(b.drag, 0.0f) * dt;

        glm::vec3 travel = b.velocity * dt;
        const float length = glm::length(travel);
        if (length <= 0.0f)
            continue;
        const float thinnest = moving_[m].thinnest;
        // With a thinnest half thickness of 0.5 a body may jump up to 0.25 in one step; anything
        // longer is swept. A body without solid colliders has zero here and is not swept.
        if (thinnest > 0.0f && length > kSweepFraction * thinnest) {
            // Stop at the first solid on the way; the push-out and the events take it from there.
            const glm::vec3 direction = travel / length;
            float nearest = length;
            glm::vec3 normal(0.0f);
            for (std::size_t i : collidersOf(moving_[m])) {
                const Entry& self = entries_[i];
                if (self.trigger)
                    continue;
                // The box around the start and end positions covers the whole straight path, so a
                // solid outside it needs no cast.
                const Bounds swept = self.bounds.merged(self.shape.translated(travel).bounds());
                for (const Entry& other : entries_) {
                    if (!blocks(self, other) || !swept.overlaps(other.bounds))
                        continue;
                    // Each cast reaches only as far as the nearest hit so far, so later solids can
                    // only shorten the move.
                    const CastResult r = Narrowphase::cast(self.shape, direction, nearest, other.shape);
                    if (r.hit && r.distance < nearest) {
                        nearest = r.distance;
                        normal = r.normal;
                    }
                }
            }
            if (nearest < length) {
                travel = direction * nearest;
                // The hit normal points from the solid back toward the body, so a negative value
                // means moving into it. Only that part is removed: a velocity of (3, -4, 0)
                // against a floor with normal (0, 1, 0) becomes (3, 0, 0), and the body slides on
                // in the next step.
                const float into = glm::dot(b.velocity, normal);
                if (into < 0.0f)
                    b.velocity -= normal * into;
            }
        }
        moveBody(m, travel);
    }
}

void Physics::resolve()
{
    for (int pass = 0; pass < kSolverPasses; ++pass) {
        bool pushed = false;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].dynamic < 0 || entries_[i].trigger)
                continue;
            for (std::size_t j = 0; j < entries_.size(); ++j) {
                // These are references, so after a push the next `j` is tested against the shape's
                // new place.
                const Entry& a = entries_[i];
                const Entry& o = entries_[j];
                // Two moving colliders are handled once, when i < j. One that does not move is
                // skipped by the outer loop, so it has to be met from the moving side whatever its
                // index.
                if (i == j || (o.dynamic >= 0 && j < i) || !blocks(a, o) || !a.bounds.overlaps(o.bounds))
                    continue;
                const Penetration p = Narrowphase::penetration(a.shape, o.shape);
                if (p.depth <= 0.0f)
                    continue;
                pushed = true;
                const auto ma = static_cast<std::size_t>(a.dynamic);
                Rigidbody& ba = *moving_[ma].body;
                const float ia = moving_[ma].inverseMass;
                if (o.dynamic >= 0) {
                    const auto mo = static_cast<std::size_t>(o.dynamic);
                    Rigidbody& bo = *moving_[mo].body;
                    const float io = moving_[mo].inverseMass;
                    // The lighter body gives way more: masses of 1 and 3 kg have inverses of 1 and
                    // 1/3, so the first takes 3/4 of the depth and the second 1/4.
                    const float share = ia / (ia + io);
                    const float closing = glm::dot(bo.velocity - ba.velocity, p.normal);
                    // The normal points from `a` to `o`, so a negative value means they approach.
                    // The impulse cancels exactly that speed, with no bounce: for 1 and 3 kg
                    // closing at 4 m/s it is 3, changing the velocities by 3 and 1. Bodies already
                    // parting are left alone.
                    if (closing < 0.0f) {
                        const float impulse = -closing / (ia + io);
                        ba.velocity -= p.normal * impulse * ia;
                        bo.velocity += p.normal * impulse * io;
                    }
                    moveBody(ma, -p.normal * p.depth * share);
                    moveBody(mo, p.normal * p.depth * (1.0f - share));
                } else {
                    // The other side does not give way, so this body takes the whole depth. The
                    // normal points away from the body here, so moving into the solid is positive,
                    // the reverse of the sweep in `integrate`.
                    const float into = glm::dot(ba.velocity, p.normal);
                    if (into > 0.0f)
                        ba.velocity -= p.normal * into;
                    moveBody(ma, -p.normal * p.depth);
                }
            }
        }
        if (!pushed)
            break;
    }
}

void Physics::detect()
{
    touches_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        for (std::size_t j = i + 1; j < entries_.size(); ++j) {
            const Entry& a = entries_[i];
            const Entry& b = entries_[j];
            const bool trigger = a.trigger || b.trigger;
            // A trigger pair needs a body on at least one side, and a kinematic one will do. A
            // solid pair needs one that the step itself moves.
            if (trigger ? !a.body && !b.body : a.dynamic < 0 && b.dynamic < 0)
                continue;
            const float margin = trigger ? 0.0f : kContactSkinMetres;
            if (!a.bounds.overlaps(b.bounds, margin) || !meets(a, b))
                continue;
            const Proximity p = Narrowphase::closest(a.shape, b.shape);
            if (p.coresOverlap || p.distance <= margin)
                touches_.push_back(ContactTracker::Touch{trigger, ColliderPair::of(a.key, b.key), a.object, b.object});
        }
    }
}

void Physics::dispatch(const std::vector<ContactTracker::Event>& events)
{
    using Kind = ContactTracker::Kind;
    const auto deliver = [](Object& receiver, Object& other, Kind kind) {
        const auto& list = receiver.components();
        // An index with a freshly read size, because a handler may add or remove components while
        // the loop runs.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!receiver.activeInHierarchy() || receiver.destroyed())
                return; // a handler switched it off
            auto* b = componentAs<Behaviour>(list[i].get());
            if (!b || b->destroyed())
                continue;
            switch (kind) {
            case Kind::TriggerEnter:
                b->onTriggerEnter(other);
                break;
            case Kind::TriggerExit:
                b->onTriggerExit(other);
                break;
            case Kind::CollisionEnter:
                b->onCollisionEnter(other);
                break;
            }
        }
    };
    for (const ContactTracker::Event& e : events) {
        Object* first = e.first.get();
        Object* second = e.second.get();
        // An object that has gone since the event was made reads as null, and then neither side is
        // called.
        if (!first || !second)
            continue;
        // The contact has already left the tracker, so `tell` could not answer; the event carries
        // its own copy of who heard the enter.
        if (e.kind == Kind::TriggerExit) {
            if (e.toldFirst)
                deliver(*first, *second, e.kind);
            if (e.toldSecond)
                deliver(*second, *first, e.kind);
            continue;
        }
        // An earlier handler may have ended this contact; then the rest hear nothing of it.
        if (contacts_.tell(e.contact, true))
            deliver(*first, *second, e.kind);
        // Asked again because the first side's handler may have ended the contact. `tell` marks a
        // side before its handler runs, so a trigger contact ended in there still addresses its
        // exit to the first side, while the second hears neither enter nor exit.
        if (contacts_.tell(e.contact, false))
            deliver(*second, *first, e.kind);
    }
}

// ---- queries ----

bool Physics::visible(const Collider& c, std::uint32_t layerMask, Triggers triggers)
{
    if (!c.isActiveAndEnabled() || (c.isTrigger && triggers == Triggers::Ignore))
        return false;
    const int layer = c.object().layer();
    // The layer is checked first, since it is used as a shift count.
    return validLayer(layer) && (layerMask & (1u << layer)) != 0;
}

bool Physics::castShape(const ConvexShape& shape, const glm::vec3& direction, float maxDistance,
                        std::uint32_t layerMask, RaycastHit& hit, Triggers triggers) const
{
    const float length = glm::length(direction);
    // The direction may have any length except nearly zero. The negated tests refuse NaN too, and
    // `hit` is left untouched whenever the result is false.
    if (!(length > 1e-9f) || !(maxDistance > 0.0f))
        return false;
    const glm::vec3 unit = direction / length;
    const bool bounded = std::isfinite(maxDistance);
    // An endless cast has no end position to build a box from, so the bounds test is skipped and
    // each visible collider gets the exact one.
    const Bounds swept = bounded ? shape.bounds().merged(shape.translated(unit * maxDistance).bounds()) : Bounds{};
    bool found = false;
    float nearest = maxDistance;
    for (const Ref<Collider>& ref : colliders_) {
        Collider* c = ref.get();
        if (!c || !visible(*c, layerMask, triggers))
            continue;
        const ConvexShape target = c->worldShape();
        if (bounded && !swept.overlaps(target.bounds()))
            continue;
        const CastResult r = Narrowphase::cast(shape, unit, nearest, target);
        // Until something is found, a hit at exactly `maxDistance` counts. After that a hit must
        // be strictly nearer, so the collider registered first wins a tie.
        if (r.hit && (!found || r.distance < nearest)) {
            found = true;
            nearest = r.distance;
            hit = RaycastHit{c, &c->object(), r.distance, r.point, r.normal};
        }
    }
    return found;
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit, Triggers triggers) const
{
    // A ray is a swept point, so it follows the rule of `cast`: a collider that the origin is
    // inside or already touching is not reported.
    return castShape(ConvexShape::point(origin), direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::boxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                      const glm::vec3& direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                      Triggers triggers) const
{
    return castShape(ConvexShape::box(center, orientation, halfExtents), direction, maxDistance, layerMask, hit,
                     triggers);
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                              Triggers triggers) const
{
    std::vector<Collider*> found;
    const ConvexShape probe = ConvexShape::sphere(center, radius);
    const Bounds reach = probe.bounds();
    for (const Ref<Collider>& ref : colliders_) {
        Collider* c = ref.get();
        if (!c || !visible(*c, layerMask, triggers))
            continue;
        const ConvexShape target = c->worldShape();
        // Surfaces that just touch count as overlapping. Results come in registration order, and
        // an object with several matching colliders appears once for each.
        if (reach.overlaps(target.bounds()) && Narrowphase::closest(probe, target).overlapping())
            found.push_back(c);
    }
    return found;
}

} // namespace tb
