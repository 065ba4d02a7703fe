#pragma once

#include "platform/Behaviour.hpp"
#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/anim/Animator.hpp"
#include "support/WorldFixture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tb::test {

// Hears animation events, as "<label>:<operation> <argument>", in a journal it may share.
class Listener : public Behaviour {
public:
    using Journal = std::vector<std::string>;

    Listener() = default;
    Listener(std::shared_ptr<Journal> journal, std::string label) : journal_(std::move(journal)), label_(std::move(label)) {}

    static void declare(Operations& ops)
    {
        ops.on("Swing", &Listener::Swing);
        ops.on("Hit", &Listener::Hit);
        ops.on("Power", &Listener::Power);
        ops.on("Note", &Listener::Note);
    }
    void Swing() { hear("Swing"); }
    void Hit(int id) { hear("Hit " + std::to_string(id)); }
    void Power(float amount) { hear("Power " + std::to_string(amount)); }
    void Note(const std::string& text) { hear("Note " + text); }

    int heard = 0; // events this very behaviour received

private:
    void hear(const std::string& what)
    {
        ++heard;
        journal_->push_back(label_ + ":" + what);
    }

    std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
    std::string label_ = "l";
};

inline std::shared_ptr<const AnimClip> clip(const std::string& name, float length, bool loop = false)
{
    return AnimClipBuilder(name, length).loop(loop).build();
}

// A world with one figure carrying a controller. Frames are 1/16 s, which sums exactly.
class AnimFixture : public WorldFixture {
protected:
    static constexpr double kStep = 1.0 / 16.0;

    Object& figure = make("figure");
    Animator& anim = figure.add<Animator>();

    void step(int count = 1, double dt = kStep) { frames(count, dt); }
    std::string stateName() const { return anim.currentState().name; }
    float normalized() const { return anim.currentState().normalizedTime; }

    // Expects exactly these content errors (in any order) and clears them.
    void expectContentErrors(const std::vector<std::string>& texts)
    {
        for (const std::string& t : texts)
            EXPECT_TRUE(world.log().contains(t)) << "missing content error: " << t;
        EXPECT_EQ(world.log().contentErrors(), texts.size());
        world.log().clear();
    }
};

} // namespace tb::test
