#include "menus/PrivacyPolicy.hpp"

#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

namespace tb {

void PrivacyPolicy::declare(Operations& ops) { ops.on("onclickAgree", &PrivacyPolicy::onclickAgree); }

void PrivacyPolicy::start()
{
    Preferences& prefs = world().prefs();
    if (prefs.getInt(keys::PrivacyPolicy) != 0) {
        onclickAgree();
        return;
    }
    // Marked before the player answers: leaving with the notice up does not bring it back.
    prefs.setInt(keys::PrivacyPolicy, keys::PrivacyNoticeShown);
    if (!privacyPolicy)
        return;
    privacyPolicy->setActive(true);
    if (!splashScreen)
        return;
    splashScreen->setActive(false);
}

void PrivacyPolicy::onclickAgree()
{
    if (!privacyPolicy)
        return;
    privacyPolicy->setActive(false);
    if (!splashScreen)
        return;
    splashScreen->setActive(true);
}

} // namespace tb
