/*
 * Clears an image's sprite and then the caller's handle; an empty handle is left as it is.
 */
#include "client/present/view/remove_image_component.h"

#include "client/core/scene/node.h"

namespace holdem::present {

using namespace core;

void RemoveImageComponent::ResetSprite(NodeRef& element) {
    if (!element)
        return;
    if (auto* image = element->get<Image>())
        image->set_sprite("");
    // The handle is reset even when the element has no image.
    element.reset();
}

void RemoveImageComponent::ResetSprite(Ref<Image>& element) {
    if (!element)
        return;
    element->set_sprite("");
    element.reset();
}

} // namespace holdem::present
