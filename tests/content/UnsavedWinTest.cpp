// A won fight whose progress the device would not keep: the win panel says so, as the player
// would otherwise believe the coins and the next level are theirs for good.

#include "content/RingFixture.hpp"

#include "autoplay/GameView.hpp"
#include "fight/FKManage.hpp"
#include "fight/User_Stats.hpp"

#include <memory>
#include <string>

namespace tb::test {
namespace {

// A device store: it keeps what it is given, or refuses every write as a full disk does.
class DeviceStore final : public Storage {
public:
    explicit DeviceStore(bool refuses) : refuses_(refuses) {}
    Read read(Copy copy) override
    {
        if (copy == Copy::Backup || bytes_.empty())
            return {};
        return {Read::Status::Ok, bytes_, {}};
    }
    bool replace(std::string_view bytes, bool, std::string& error) override
    {
        if (refuses_) {
            error = "no space left on the device";
            return false;
        }
        bytes_ = bytes;
        return true;
    }
    bool setAside(Copy, std::string&, std::string& error) override
    {
        error = "kept by the test";
        return false;
    }
    std::string describe() const override { return "'the device's store'"; }

private:
    bool refuses_;
    std::string bytes_;
};

class UnsavedWin : public RingFixture {};

TEST_F(UnsavedWin, TheWinPanelSaysWhenTheProgressWasNotSaved)
{
    for (const bool refuses : {true, false}) {
        SCOPED_TRACE(refuses ? "a store that refuses" : "a store that saves");
        world.setPreferences(std::make_unique<Preferences>(world.log(), std::make_unique<DeviceStore>(refuses)));
        enterTheRing({"win", keys::OneAgainstOne, 0, "E2", "No_Enemy"});
        if (HasFatalFailure())
            return;
        FKManage& match = *must("GameSettings").get<FKManage>();
        ASSERT_TRUE(runUntil([&] { return match.RoundStarted && match.ShowCam3; }, 20.0)) << "no round";
        opponent().get<User_Stats>()->Health = 0.0f;
        ASSERT_TRUE(runUntil([&] { return autoplay::viewFight(world).winShown(); }, 30.0)) << "no win panel";
        frames(2);
        EXPECT_EQ(shown("UnsavedNotice"), refuses);
        EXPECT_EQ(prefs().getInt(keys::E_UnlockLevel), 2) << "the game plays on with the win in memory";
    }
}

} // namespace
} // namespace tb::test
