#pragma once

#include <array>
#include <string_view>

// The scenes, loaded by these names; the splash is loaded as build index 0.
namespace tb::scenes {

inline constexpr std::string_view Splash = "Splash";
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view CharacterSelection = "Character Selection";
inline constexpr std::string_view ModesSelection = "Modes Selection";
inline constexpr std::string_view LevelSelection = "Level Selection";
inline constexpr std::string_view Loading = "Loading";
inline constexpr std::string_view GamePlay = "GamePlay";
// The fight's ring with a dummy to practise on, from the mode screen; it keeps no score.
inline constexpr std::string_view Training = "Training";

// The build order; only the splash's place at index 0 matters to the game.
inline constexpr std::array<std::string_view, 8> BuildOrder{
    Splash, MainMenu, CharacterSelection, ModesSelection, LevelSelection, Loading, GamePlay, Training};

inline constexpr int SplashBuildIndex = 0;
static_assert(BuildOrder[SplashBuildIndex] == Splash);

} // namespace tb::scenes
