#include "content/UiKit.hpp"

#include "ambience/MusicMan.hpp"
#include "content/ClickSound.hpp"
#include "content/Sounds.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace tb::ui {
namespace {

constexpr float kCaptionInset = 12.0f; // reference units between a button's edge and its caption
constexpr float kMusicVolume = 0.6f;   // under the effects
constexpr float kSoundVolume = 1.0f;

RectTransform& placeOn(Object& o, const Place& place)
{
    auto& rect = o.add<RectTransform>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return rect;
}

} // namespace

Place at(glm::vec2 anchorPoint, glm::vec2 offset, glm::vec2 size)
{
    return Place{anchorPoint, anchorPoint, anchorPoint, offset, size};
}

Place centred(glm::vec2 offset, glm::vec2 size) { return at(anchor::Centre, offset, size); }

Place fill(float inset) { return Place{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * inset, -2.0f * inset}}; }

Place topBand(float height, float offset) { return Place{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -offset}, {0.0f, height}}; }

Place bottomBand(float height, float offset) { return Place{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, offset}, {0.0f, height}}; }

Object& Kit::canvas(std::string name, int sortOrder)
{
    Object& o = scene_.create(std::move(name));
    o.add<Canvas>().sortOrder = sortOrder;
    return o;
}

Object& Kit::node(Object& parent, std::string name, const Place& place)
{
    Object& o = scene_.create(std::move(name), &parent);
    placeOn(o, place);
    return o;
}

Image& Kit::panel(Object& parent, std::string name, const Place& place, glm::vec4 colour)
{
    Image& image = node(parent, std::move(name), place).add<Image>();
    image.colour = colour;
    return image;
}

Image& Kit::picture(Object& parent, std::string name, const Place& place, std::string pictureName, glm::vec4 tint)
{
    Image& image = node(parent, std::move(name), place).add<Image>();
    image.picture = std::move(pictureName);
    image.colour = tint;
    image.raycastTarget = false;
    return image;
}

Text& Kit::text(Object& parent, std::string name, const Place& place, std::string words, float size,
                TextAlignment alignment, glm::vec4 colour)
{
    Text& t = node(parent, std::move(name), place).add<Text>();
    t.text = std::move(words);
    t.fontSize = size;
    t.alignment = alignment;
    t.colour = colour;
    t.raycastTarget = false;
    return t;
}

Button& Kit::button(Object& parent, std::string name, const Place& place, std::string caption, Behaviour& target,
                    std::string_view operation, CallArg arg, glm::vec4 colour)
{
    Image& face = panel(parent, std::move(name), place, colour);
    Object& o = face.object();
    if (!caption.empty())
        text(o, "Caption", fill(kCaptionInset), std::move(caption), font::Button);
    auto& button = o.add<Button>();
    if (click_)
        button.onPress(Ref<Behaviour>(*click_), "Click");
    button.onClick(Ref<Behaviour>(target), operation, std::move(arg));
    return button;
}

Image& Kit::bar(Object& parent, std::string name, const Place& place, glm::vec4 fillColour)
{
    Image& track = panel(parent, std::move(name), place, colour::Shade);
    track.raycastTarget = false;
    Image& fillImage = panel(track.object(), "Fill", fill(4.0f), fillColour);
    fillImage.raycastTarget = false;
    fillImage.fillMethod = Image::FillMethod::Horizontal;
    fillImage.setFillAmount(0.0f);
    return fillImage;
}

Kit::Dialog Kit::dialog(Object& parent, std::string name, glm::vec2 size)
{
    Image& veil = panel(parent, name, fill(), colour::Veil);
    Image& box = panel(veil.object(), name + " Box", centred({0.0f, 0.0f}, size), colour::Canvas);
    return Dialog{veil.object(), box.object()};
}

MenuAudio menuAudio(Scene& scene)
{
    Object& music = scene.create("Music");
    auto& musicSource = music.add<AudioSource>();
    // Made once for every menu: the clips never change, and making them takes longer than a frame.
    static const std::vector<ClipRef> tracks = sounds::musicList();
    static const ClipRef clickClip = sounds::click();
    musicSource.clip = tracks.front(); // until the music man has chosen
    musicSource.loop = true;
    musicSource.playOnEnable = true;   // switching the music back on starts it again
    musicSource.volume = kMusicVolume;
    music.add<MusicMan>().MusicList = tracks;

    Object& sound = scene.create("Sound");
    auto& soundSource = sound.add<AudioSource>();
    soundSource.volume = kSoundVolume;
    auto& click = sound.add<ClickSound>();
    click.clip = clickClip;
    click.source = Ref<AudioSource>(soundSource);
    return MenuAudio{music, sound, click};
}

} // namespace tb::ui
