#include "support/WorldFixture.hpp"

#include "combo/ComboManager.hpp"
#include "fight/ChairTarget.hpp"
#include "fight/VFXManager.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "state/LevelManager.hpp"
#include "weapons/ChairTableAttackManager.hpp"
#include "weapons/Entery.hpp"
#include "weapons/HammerManager.hpp"

namespace tb::test {
namespace {

// A double with every weapon behaviour and an entry point, in a scene without the combo
// manager, the roster or the effects manager: every named operation, and the frames after it,
// do nothing.
class AbsentPartsTest : public WorldFixture {
protected:
    Object& double_ = make("comboPlayer");
    Object& entryPoint = make("RingEntry");
    Object& hammer = make("Hammer", &double_);
    Object& thrown = make("ThrownChair");
};

TEST_F(AbsentPartsTest, EveryOperationDoesNothingWithoutTheComboManagerRosterAndEffects)
{
    double_.setTag("Player");
    auto& hammerManager = double_.add<HammerManager>();
    hammerManager.hammer = hammer;
    hammerManager.vfxPoint = hammer;
    auto& objects = double_.add<ChairTableAttackManager>();
    thrown.setTag("Chair");
    thrown.add<Rigidbody>().useGravity = false;
    double_.add<ChairTarget>().chairTarget = double_;
    entryPoint.add<Entery>().target = double_;
    frames(1);
    // A copy in flight, as if thrown before the scene lost its managers.
    objects.gm = thrown;
    objects.isChairMoving = true;
    ASSERT_FALSE(ComboManager::cm_Instance);
    ASSERT_FALSE(LevelManager::level_Manager);
    ASSERT_FALSE(VFXManager::vfx_Instance);

    const glm::vec3 thrownAt = thrown.transform().position();
    world.time().setTimeScale(0.5f);
    for (Object* o : {&double_, &entryPoint})
        for (Behaviour* b : o->getAll<Behaviour>())
            for (const Operation& op : b->operations().all()) {
                SCOPED_TRACE(op.name);
                if (op.name == "WaitForFallDown" || op.name == "WaitForFallDown2")
                    continue; // the time scale is all these two touch without a combo manager
                EXPECT_TRUE(b->call(op.name, OpArg::ofInt(1)));
            }
    advance(2.0);

    EXPECT_FALSE(hammer.activeSelf());
    EXPECT_TRUE(objects.isChairMoving);
    EXPECT_EQ(thrown.transform().position(), thrownAt);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.5f);
    EXPECT_FALSE(entryPoint.get<Entery>()->isInvoking("TargetFinder"));
    EXPECT_EQ(scene().objects().size(), 4u);
}

} // namespace
} // namespace tb::test
