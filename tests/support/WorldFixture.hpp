#pragma once

#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/World.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb::test {

// A world with an empty live scene; a test builds just the objects it needs. Any content
// error (an unknown operation, scene or state name) fails the test.
class WorldFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    World world;

    Scene& scene() { return world.scene(); }
    Object& make(std::string name, Object* parent = nullptr) { return scene().create(std::move(name), parent); }

    void frames(int count, double dt = kFrame)
    {
        for (int i = 0; i < count; ++i)
            world.tick(dt);
    }
    // Ticks until `seconds` of real time have passed (rounded to whole frames).
    void advance(double s, double dt = kFrame)
    {
        const int n = static_cast<int>(s / dt + 0.5);
        frames(n, dt);
    }

    void TearDown() override { expectNoContentErrors(); }

    void expectNoContentErrors()
    {
        for (const auto& line : world.log().lines())
            if (line.level == Log::Level::ContentError)
                ADD_FAILURE() << "content error: " << line.text;
    }
};

} // namespace tb::test
