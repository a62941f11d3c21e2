/*
 * Draws an option's state on its button and gives the sprite back when the group is destroyed or
 * assigned over. Cleanup goes through release, so only one group at a time should hold a given
 * button; the moves keep to this by emptying their source.
 */
#include "client/present/view/option_button_group.h"

#include "client/core/scene/components/button.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/present/view/remove_image_component.h"

#include <utility>

namespace holdem::present {

OptionButtonGroup::OptionButtonGroup(core::Ref<core::Button> button, std::vector<std::string> sprites)
    : m_EventButton(std::move(button)), m_Sprites(std::move(sprites)) {}

// The source is left with no button, so its destructor does not clear the sprite of the button
// this group now holds.
OptionButtonGroup::OptionButtonGroup(OptionButtonGroup&& other) noexcept
    : m_EventButton(std::exchange(other.m_EventButton, {})), m_Sprites(std::exchange(other.m_Sprites, {})) {}

OptionButtonGroup& OptionButtonGroup::operator=(OptionButtonGroup&& other) noexcept {
    // Without this check, assigning a group to itself would release its button and lose its list.
    if (this != &other) {
        release();
        m_EventButton = std::exchange(other.m_EventButton, {});
        m_Sprites = std::exchange(other.m_Sprites, {});
    }
    return *this;
}

OptionButtonGroup::~OptionButtonGroup() {
    release();
}

void OptionButtonGroup::SetSprite(int index) {
    core::Button* button = m_EventButton.get();
    auto* image = button ? button->node().get<core::Image>() : nullptr;
    if (!image || index < 0 || index >= static_cast<int>(m_Sprites.size()))
        return;
    image->set_sprite(m_Sprites[static_cast<std::size_t>(index)]);
}

void OptionButtonGroup::release() {
    if (core::Button* button = m_EventButton.get()) {
        core::NodeRef element = button->node().ref();
        RemoveImageComponent::ResetSprite(element);
    }
    m_EventButton.reset();
    m_Sprites.clear();
}

} // namespace holdem::present
