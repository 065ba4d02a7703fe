/*
 * Lays out menu widgets as scene objects and wires their input and sound. The placing functions
 * produce a Place, which node() copies into a RectTransform; panels, pictures and texts are
 * components added to such nodes, and buttons, bars and dialogs are assembled from panels. A Kit
 * also carries state between calls: the click given to later buttons and the single object that
 * collects back key bindings. Captions are measured with a built-in table of letter widths, so a
 * button's text can be sized while the scene is being built.
 */
#include "content/UiKit.hpp"

#include "ambience/MusicMan.hpp"
#include "content/ClickSound.hpp"
#include "content/Sounds.hpp"
#include "menus/ServiceMessage.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/ButtonKeys.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

#include <algorithm>

namespace tb::ui {
namespace {

constexpr std::string_view kBackInput = "Back"; // the input map's back key
constexpr float kCaptionInset = 12.0f; // reference units between a button's edge and its caption
constexpr int kMessageCanvasOrder = 100;            // over every other canvas of a menu
const glm::vec2 kMessageSize{1100.0f, 120.0f};
constexpr float kMessageFoot = 220.0f;              // from the screen's bottom edge
const glm::vec4 kMessageColour{0.05f, 0.06f, 0.10f, 0.9f};
constexpr float kMusicVolume = 0.6f;   // under the effects
constexpr float kSoundVolume = 1.0f;

// The UI font's advances in ems: capitals, small letters and digits, a few signs; anything
// else counts as a wide letter.
constexpr float kCapitals[26] = {0.684f, 0.686f, 0.698f, 0.770f, 0.632f, 0.575f, 0.775f, 0.752f, 0.295f,
                                 0.295f, 0.656f, 0.557f, 0.863f, 0.748f, 0.787f, 0.603f, 0.787f, 0.695f,
                                 0.635f, 0.611f, 0.732f, 0.684f, 0.989f, 0.685f, 0.611f, 0.685f};
constexpr float kSmall[26] = {0.613f, 0.635f, 0.550f, 0.635f, 0.615f, 0.352f, 0.635f, 0.634f, 0.278f,
                              0.278f, 0.579f, 0.278f, 0.974f, 0.634f, 0.612f, 0.635f, 0.635f, 0.411f,
                              0.521f, 0.392f, 0.634f, 0.592f, 0.818f, 0.592f, 0.592f, 0.525f};
constexpr float kDigit = 0.636f;
constexpr float kSpace = 0.318f;
constexpr float kNarrowSign = 0.34f; // . , : ; ' ! ( ) / -
constexpr float kOtherSign = 0.84f;  // + < > & ? and the rest
constexpr float kEmsPerLine = 1.164f; // the font's line height in ems

float advance(char c)
{
    if (c >= 'A' && c <= 'Z')
        return kCapitals[c - 'A'];
    if (c >= 'a' && c <= 'z')
        return kSmall[c - 'a'];
    if (c >= '0' && c <= '9')
        return kDigit;
    if (c == ' ')
        return kSpace;
    if (std::string_view(".,:;'!()/-").find(c) != std::string_view::npos)
        return kNarrowSign;
    return kOtherSign;
}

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

// Sums the advances in ems, then converts: a font size is a line height, so one em is fontSize /
// 1.164 units. "AB" at size 44 is 1.370 ems, about 51.8 units. No words give 0, and a line break
// is counted as one more sign, not as a new line.
float textWidth(std::string_view words, float fontSize)
{
    float ems = 0.0f;
    for (char c : words)
        ems += advance(c);
    return ems * fontSize / kEmsPerLine;
}

// Width grows in proportion to font size, so one scaling is enough: words 600 wide at size 44 in a
// box 300 wide come out at 22. The box's height is a second cap, since the font size is itself the
// line height. Empty words measure 0 and skip the division for any box of non-negative width.
float fittingSize(std::string_view words, glm::vec2 box, float preferred)
{
    const float wide = textWidth(words, preferred);
    const float size = wide > box.x ? preferred * box.x / wide : preferred;
    return std::min(size, box.y);
}

// The same point serves as both anchors and as pivot, so offsets keep their sign on every side:
// moving inward from the right or top edge takes a negative offset.
Place at(glm::vec2 anchorPoint, glm::vec2 offset, glm::vec2 size)
{
    return Place{anchorPoint, anchorPoint, anchorPoint, offset, size};
}

Place centred(glm::vec2 offset, glm::vec2 size) { return at(anchor::Centre, offset, size); }

// With the anchors on opposite corners, size is a difference from the parent's size. An inset of
// 12 gives -24 on each axis, so a 420 by 120 parent leaves 396 by 96.
Place fill(float inset) { return Place{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * inset, -2.0f * inset}}; }

// The offset is negated here, so a positive one moves the band down from the top edge; in
// bottomBand a positive one moves it up. Width 0 means no difference from the parent's width.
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

// The panel is the button's face and takes the touches; the caption is a child text, which lets
// them through. An empty caption creates no child at all.
Button& Kit::button(Object& parent, std::string name, const Place& place, std::string caption, Behaviour& target,
                    std::string_view operation, CallArg arg, glm::vec4 colour)
{
    Image& face = panel(parent, std::move(name), place, colour);
    Object& o = face.object();
    if (!caption.empty()) {
        // A button pinned to a point has its size; the caption shrinks to fit it on one line.
        const bool sized = place.anchorMin == place.anchorMax;
        // A stretched place holds a size difference rather than a real width, so its caption can't
        // be fitted and keeps the standard size. For a pinned 420 by 120 button the caption has
        // 396 by 96, after the inset on both sides.
        const float size = sized ? fittingSize(caption, place.size - 2.0f * kCaptionInset, font::Button) : font::Button;
        text(o, "Caption", fill(kCaptionInset), std::move(caption), size);
    }
    return makeButton(o, target, operation, std::move(arg));
}

// The click is bound to the press and the operation to the completed click, so the sound comes
// first. The click is looked up now: a button made before setClick() stays silent.
Button& Kit::makeButton(Object& o, Behaviour& target, std::string_view operation, CallArg arg)
{
    auto& button = o.add<Button>();
    if (click_)
        button.onPress(Ref<Behaviour>(*click_), "Click");
    button.onClick(Ref<Behaviour>(target), operation, std::move(arg));
    return button;
}

// The first call creates the object that holds the bindings; later calls on the same kit add to
// it, so one kit makes at most one.
void Kit::backKey(Button& button)
{
    if (!backKeys_)
        backKeys_ = &scene_.create("Back Key").add<ButtonKeys>();
    backKeys_->bindings.push_back({std::string(kBackInput), Ref<Button>(button)});
}

// Track and fill both let touches through. The fill is inset by 4 units, so a 1000 by 44 bar has a
// 992 by 36 fill, and it is cut horizontally by its fill amount instead of being resized.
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
    // The name is copied, not moved, because the box's name is built from it on the next line.
    Image& veil = panel(parent, name, fill(), colour::Veil);
    Image& box = panel(veil.object(), name + " Box", centred({0.0f, 0.0f}, size), colour::Canvas);
    return Dialog{veil.object(), box.object()};
}

// Each call makes another canvas with its own message, so one call per screen is enough. The
// behaviour sits on the canvas object, outside the box it refers to, so the box can be switched
// without switching the behaviour's own object.
ServiceMessage& Kit::serviceMessage()
{
    Object& layer = canvas("Message Canvas", kMessageCanvasOrder);
    Image& box = panel(layer, "Service Message", at(anchor::Bottom, {0.0f, kMessageFoot}, kMessageSize), kMessageColour);
    box.raycastTarget = false;
    Text& words = text(box.object(), "Message Text", fill(kCaptionInset), "", font::Heading, TextAlignment::MiddleCenter,
                       colour::Gold);
    auto& message = layer.add<ServiceMessage>();
    message.box = Ref<Object>(box.object());
    message.words = Ref<Text>(words);
    return message;
}

// The returned references point at objects the scene holds. The click is not connected to any kit
// here: pass it to setClick() before making the buttons that should sound.
MenuAudio menuAudio(Scene& scene)
{
    Object& music = scene.create("Music");
    auto& musicSource = music.add<AudioSource>();
    const std::vector<ClipRef> tracks = sounds::musicList();
    // Needs at least one track, since front() of an empty list is undefined.
    musicSource.clip = tracks.front(); // until the music man has chosen
    musicSource.loop = true;
    musicSource.playOnEnable = true;   // switching the music back on starts it again
    musicSource.setEnabled(false);     // until the screen reads the "Music" switch
    musicSource.volume = kMusicVolume;
    music.add<MusicMan>().MusicList = tracks;

    Object& sound = scene.create("Sound");
    auto& soundSource = sound.add<AudioSource>();
    soundSource.volume = kSoundVolume;
    auto& click = sound.add<ClickSound>();
    click.clip = sounds::click();
    click.source = Ref<AudioSource>(soundSource);
    return MenuAudio{music, sound, click};
}

} // namespace tb::ui
