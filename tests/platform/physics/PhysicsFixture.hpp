#pragma once

#include "platform/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/WorldFixture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tb::test {

// Hears an object's trigger and collision events, as "enter <other>", "exit <other>" and
// "hit <other>"; with a shared journal, prefixed by its own object's name.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> heard;
    std::shared_ptr<std::vector<std::string>> journal;

protected:
    void onTriggerEnter(Object& other) override { note("enter " + other.name()); }
    void onTriggerExit(Object& other) override { note("exit " + other.name()); }
    void onCollisionEnter(Object& other) override { note("hit " + other.name()); }

private:
    void note(const std::string& what)
    {
        heard.push_back(what);
        if (journal)
            journal->push_back(object().name() + ": " + what);
    }
};

enum class BodyKind { None, Kinematic, Dynamic };

// Builders for the few objects a physics case needs. Bodies start without gravity so that a
// case states what moves them.
struct Build {
    Scene& scene;

    Object& object(const std::string& name, const glm::vec3& at, BodyKind body = BodyKind::None)
    {
        Object& o = scene.create(name);
        o.transform().setPosition(at);
        if (body != BodyKind::None) {
            Rigidbody& b = o.add<Rigidbody>();
            b.isKinematic = body == BodyKind::Kinematic;
            b.useGravity = false;
        }
        return o;
    }
    Object& sphere(const std::string& name, const glm::vec3& at, float radius, BodyKind body = BodyKind::None,
                   bool trigger = false)
    {
        Object& o = object(name, at, body);
        o.add<Collider>().asSphere(radius).isTrigger = trigger;
        return o;
    }
    Object& box(const std::string& name, const glm::vec3& at, const glm::vec3& half, BodyKind body = BodyKind::None,
                bool trigger = false)
    {
        Object& o = object(name, at, body);
        o.add<Collider>().asBox(half).isTrigger = trigger;
        return o;
    }
    Object& capsule(const std::string& name, const glm::vec3& at, float radius, float height,
                    BodyKind body = BodyKind::None, bool trigger = false)
    {
        Object& o = object(name, at, body);
        o.add<Collider>().asCapsule(radius, height).isTrigger = trigger;
        return o;
    }
};

class PhysicsFixture : public WorldFixture {
protected:
    static constexpr double kStep = 0.02; // one frame of this length holds exactly one fixed step

    Build build{scene()};
    Physics& physics() { return world.physics(); }

    ContactLog& listen(Object& o) { return o.add<ContactLog>(); }
    void steps(int count) { frames(count, kStep); }
};

} // namespace tb::test
