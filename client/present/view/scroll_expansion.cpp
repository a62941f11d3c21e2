/*
 * Shows or hides two arrows according to a scroll view's horizontal position. Both the view's
 * change event and OnEnable lead to update_arrows, so the arrows are also right when the view is
 * shown without having been scrolled.
 */
#include "client/present/view/scroll_expansion.h"

#include "client/core/scene/node.h"

namespace holdem::present {

using namespace core;

ScrollExpansion::ScrollExpansion(Ref<ScrollView> scroll, NodeRef left, NodeRef right)
    : scrollRect(std::move(scroll)), leftArrow(std::move(left)), rightArrow(std::move(right)) {}

void ScrollExpansion::awake() {
    if (scrollRect)
        scrollRect->on_value_changed().add([self = ref_of(*this)](Vec2 position) {
            if (self)
                self->update_arrows(position);
        });
    if (leftArrow)
        leftArrow->set_active(false);
}

void ScrollExpansion::OnEnable() {
    if (scrollRect)
        update_arrows(scrollRect->normalized_position());
}

void ScrollExpansion::update_arrows(Vec2 position) {
    Node* content = scrollRect ? scrollRect->content() : nullptr;
    // Content narrower than the view: nothing to the right, whatever the position says.
    if (content && content->size().x < scrollRect->node().size().x) {
        if (rightArrow)
            rightArrow->set_active(false);
        return;
    }
    // Position 0 is the left end and 1 the right: at 0 only the right arrow shows, at 0.5 both, at
    // 1 only the left.
    if (leftArrow)
        leftArrow->set_active(position.x > 0);
    if (rightArrow)
        rightArrow->set_active(position.x < 1);
}

} // namespace holdem::present
