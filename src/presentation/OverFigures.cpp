/*
 * Averages the world positions of the active figures, raises that point by `height`, projects it
 * through the camera and moves the widget there. With no figure shown or a part missing, the
 * widget stays where it was.
 */
#include "presentation/OverFigures.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

#include <glm/glm.hpp>

namespace tb {

void OverFigures::lateUpdate()
{
    RectTransform* rect = object().get<RectTransform>();
    const Canvas* canvas = object().getInParent<Canvas>();
    if (!rect || !canvas || !camera)
        return;
    glm::vec3 feet{0.0f};
    int shown = 0;
    for (const Ref<Object>& f : figures)
        if (f && f->activeInHierarchy()) {
            feet += f->transform().position();
            ++shown;
        }
    if (shown == 0)
        return;
    const glm::vec3 over = feet / static_cast<float>(shown) + glm::vec3(0.0f, height, 0.0f);
    const glm::vec2 size = canvas->size();
    const glm::vec4 clip = camera->viewProjection(size.x / size.y) * glm::vec4(over, 1.0f);
    if (clip.w <= 0.0f)
        return; // behind the camera: the caption keeps its last place
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to 0..size: an ndc.x of 0.5 on a canvas 1000 wide gives 750.
    rect->setCanvasPosition((ndc * 0.5f + 0.5f) * size);
}

} // namespace tb
