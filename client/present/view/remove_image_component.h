#pragma once

#include "client/core/scene/components/image.h"
#include "client/core/scene/ref.h"

namespace holdem::present {

// Releases the sprites a closing screen took: clears the element's picture and the caller's
// handle to it.
struct RemoveImageComponent {
    // The element's image component (when it has one) loses its sprite.
    static void ResetSprite(core::NodeRef& element);
    static void ResetSprite(core::Ref<core::Image>& element);
};

} // namespace holdem::present
