/*
 * Runs the line-up before a match. start() resets the stored entry to the dance, sets what is
 * shown, draws a partner, places both sides and writes their names. The entry operations then go
 * through choose(), DoneFight() turns to the confirmation screen and LetsFight() hides it all and
 * shows the entry dispatcher. Objects are switched in ordered lists by apply(), and a false result
 * ends the calling step early. A stored retry flag makes start() go straight on to DoneFight().
 */
#include "presentation/Fight.hpp"

#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "presentation/AllCutSceneManager.hpp"
#include "presentation/LineUp.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <initializer_list>

namespace tb {
namespace {

// Refers to the caller's Ref without copying it, so it must not outlive that member; the braced
// lists given to apply() last just for the call.
struct Shown {
    const Ref<Object>& object;
    bool shown;
};

// In the order given; a missing object ends the list there.
bool apply(std::initializer_list<Shown> steps)
{
    // Steps taken before a missing object stay in effect; nothing is rolled back.
    for (const Shown& s : steps)
        if (!lineup::show(s.object, s.shown))
            return false;
    return true;
}

// The wrestler index of the opponent figure named `name`; -1 when none is.
int indexNamed(const std::vector<Ref<Object>>& figures, const std::string& name)
{
    // Empty entries are passed over, and if a name is repeated the lowest index wins.
    for (std::size_t j = 0; j < figures.size(); ++j)
        if (figures[j] && figures[j]->name() == name)
            return static_cast<int>(j);
    return -1;
}

} // namespace

void Fight::declare(Operations& ops)
{
    ops.on("CutSceneManager_Dance", &Fight::CutSceneManager_Dance);
    ops.on("CutSceneManager_CarDance", &Fight::CutSceneManager_CarDance);
    ops.on("CutSceneManager_Victory", &Fight::CutSceneManager_Victory);
    ops.on("DoneFight", &Fight::DoneFight);
    ops.on("LetsFight", &Fight::LetsFight);
    ops.on("Back", &Fight::Back);
}

void Fight::start()
{
    Preferences& prefs = world().prefs();
    prefs.setInt(keys::Entry, keys::EntryDance);
    if (!apply({{camera, true}, {letFightUI, false}, {cutSelection, true}, {letsFightChar, false},
                {letsFightObj, true}, {allCutSceneManager, false}}))
        return;
    if (!apply({{playerDance, true}, {playerDanceUI, true}, {player_Dance, true},
                {carDance, false}, {carDanceUI, false}, {car_Dance, true},
                {victoryDance, false}, {victoryDanceUI, false}, {victory_Dance, true}}))
        return;
    if (!lineup::enableAudio(music, prefs.getString(keys::Music) == keys::On) ||
        !lineup::enableAudio(sound, prefs.getString(keys::Sound) == keys::On))
        return;

    const int player = lineup::playerIndex(world(), Player.size());
    // Drawn before the match type is looked at, so "S_Player" is refreshed for a one-against-one
    // match too, although that branch passes -1 as the partner.
    rand = lineup::drawPartner(world().random(), static_cast<int>(Player.size()), player);
    if (rand >= 0)
        prefs.setInt(keys::S_Player, rand);
    else
        world().log().info("No partner to draw from a line-up of " + std::to_string(Player.size()) +
                           "; \"S_Player\" left as it was");

    const int players = prefs.getInt(keys::Players);
    const std::string first = prefs.getString(keys::Enemy1);
    if (players == keys::OneAgainstOne) {
        // A false result ends start() here: the players are not placed, the names are not written,
        // and the retry flag stays stored for the next start.
        if (!lineup::showOpponents(Enemy, first, EP2, nullptr, EP1))
            return;
        lineup::showPlayers(Player, player, -1, PP2, PP1);
        nameSides(player, -1, first, nullptr);
    } else if (players == keys::TagMatch) {
        const std::string second = prefs.getString(keys::Enemy2);
        if (!lineup::showOpponents(Enemy, first, EP2, &second, EP1))
            return;
        lineup::showPlayers(Player, player, rand, PP2, PP1);
        nameSides(player, rand, first, &second);
    }

    // TRY AGAIN: the same match is offered at LET'S FIGHT, and the entry is skipped.
    retry_ = prefs.getInt(keys::Retry) == 1;
    if (retry_) {
        // Cleared in the store at once, so the next start is an ordinary one; retry_ carries the
        // choice on to LetsFight().
        prefs.setInt(keys::Retry, 0);
        DoneFight();
    }
}

void Fight::nameSides(int player, int partner, const std::string& first, const std::string* second)
{
    // The index is -1 for no partner or an unknown figure, and may lie past ringNames; both give
    // an empty name. pair() then drops the "&", so "A" with "" reads "A".
    const auto nameOf = [&](int index) {
        return index >= 0 && index < static_cast<int>(ringNames.size()) ? ringNames[static_cast<std::size_t>(index)] : "";
    };
    const auto pair = [](const std::string& a, const std::string& b) { return b.empty() ? a : a + " & " + b; };
    if (playerNames)
        playerNames->text = pair(nameOf(player), nameOf(partner));
    if (opponentNames)
        opponentNames->text = pair(nameOf(indexNamed(Enemy, first)), second ? nameOf(indexNamed(Enemy, *second)) : "");
}

bool Fight::choose(int entry)
{
    struct Preview {
        int entry;
        const Ref<Object>& preview;
        const Ref<Object>& highlight;
    };
    const Preview previews[] = {
        {keys::EntryDance, playerDance, playerDanceUI},
        {keys::EntryCar, carDance, carDanceUI},
        {keys::EntryRun, victoryDance, victoryDanceUI},
    };
    // The chosen entry is shown before the others are hidden, and it is stored only after both
    // passes, so a missing object leaves the stored choice as it was.
    for (const Preview& p : previews)
        if (p.entry == entry && !apply({{p.preview, true}, {p.highlight, true}}))
            return false;
    for (const Preview& p : previews)
        if (p.entry != entry && !apply({{p.preview, false}, {p.highlight, false}}))
            return false;
    world().prefs().setInt(keys::Entry, entry);
    return true;
}

void Fight::CutSceneManager_Dance() { choose(keys::EntryDance); }
void Fight::CutSceneManager_CarDance() { choose(keys::EntryCar); }
void Fight::CutSceneManager_Victory() { choose(keys::EntryRun); }

bool Fight::hidePreviews()
{
    return apply({{playerDance, false}, {playerDanceUI, false}, {carDance, false}, {carDanceUI, false},
                  {victoryDance, false}, {victoryDanceUI, false}});
}

void Fight::DoneFight()
{
    if (!lineup::show(camera, true) || !hidePreviews())
        return;
    apply({{letsFightObj, false}, {cutSelection, false}, {player_Dance, false}, {car_Dance, false},
           {victory_Dance, false}, {letFightUI, true}, {letsFightChar, true}});
}

void Fight::LetsFight()
{
    if (!hidePreviews())
        return;
    // The dispatcher wakes inside its showing, so the entry sequence starts from here.
    if (!apply({{camera, false}, {letFightUI, false}, {letsFightChar, false}, {cutSelection, false},
                {player_Dance, false}, {car_Dance, false}, {victory_Dance, false}, {allCutSceneManager, true}}))
        return;
    // apply() fails on a missing object, so allCutSceneManager is set once this line is reached.
    // On a retry, the sequence that its showing started is skipped straight away.
    if (retry_)
        if (AllCutSceneManager* entries = allCutSceneManager->get<AllCutSceneManager>())
            entries->OnSkip();
}

void Fight::Back() { world().loadScene(scenes::LevelSelection); }

} // namespace tb
