/*
 * Holds the arrows, image and sprite list of a picker and cleans them up when it is destroyed. The
 * owner's click handlers decide which index to show and pass it to SetSprite; the clicks
 * themselves do not change the picture here.
 */
#include "client/present/view/option_arrow_group.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/present/view/remove_image_component.h"

#include <utility>

namespace holdem::present {

OptionArrowGroup::OptionArrowGroup(core::Ref<core::Button> left, core::Ref<core::Button> right,
                                   core::Ref<core::Image> show, std::vector<std::string> sprites)
    : m_LeftArrowButton(std::move(left)), m_RightArrowButton(std::move(right)), m_ShowImage(std::move(show)),
      m_Sprites(std::move(sprites)) {}

OptionArrowGroup::~OptionArrowGroup() {
    // Clicks go first, so no handler can run while the rest is being taken apart.
    m_clicks.clear();
    for (core::Ref<core::Button>* arrow : {&m_LeftArrowButton, &m_RightArrowButton}) {
        if (core::Button* button = arrow->get()) {
            // ResetSprite also empties the handle it is given, so it gets a local one; the arrow's
            // own ref is reset below.
            core::NodeRef element = button->node().ref();
            RemoveImageComponent::ResetSprite(element);
        }
        arrow->reset();
    }
    RemoveImageComponent::ResetSprite(m_ShowImage);
    m_Sprites.clear();
}

void OptionArrowGroup::SetSprite(int index) {
    if (!m_ShowImage || index < 0 || index >= static_cast<int>(m_Sprites.size()))
        return;
    m_ShowImage->set_sprite(m_Sprites[static_cast<std::size_t>(index)]);
}

void OptionArrowGroup::SetButtonEvent(std::function<void()> left, std::function<void()> right) {
    // Handlers are added, not replaced: after a second call the earlier ones still run.
    if (m_LeftArrowButton)
        m_clicks.push_back(m_LeftArrowButton->on_click().subscribe(std::move(left)));
    if (m_RightArrowButton)
        m_clicks.push_back(m_RightArrowButton->on_click().subscribe(std::move(right)));
}

} // namespace holdem::present
