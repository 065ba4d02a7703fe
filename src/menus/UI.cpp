/*
 * Hides the fight's panels at the start and shows the win or fail panel on request, skipping unset
 * ones.
 */
#include "menus/UI.hpp"

namespace tb {

void UI::start()
{
    claimSingleton(ui_Intance, *this);
    for (Ref<Object>* panel : {&pausePanel, &winPanel, &failPanel, &ratePanel})
        if (*panel)
            (*panel)->setActive(false);
}

void UI::onFail()
{
    if (failPanel)
        failPanel->setActive(true);
}

void UI::onLevelComplete()
{
    if (winPanel)
        winPanel->setActive(true);
}

} // namespace tb
