#pragma once

#include "client/core/frame/subscription.h"
#include "client/core/scene/component.h"
#include "client/core/scene/ref.h"

#include <functional>
#include <string>
#include <vector>

namespace holdem::core {
class Device;
class Label;
} // namespace holdem::core

namespace holdem::table {

// `ExitHoldem`: the confirmation before the application quits, on the node of its button.
//
// Nodes bound below it: exitHoldemButton (Button), exitHoldemPanel (hidden at start),
// exitHoldemText (Label), exitHoldemConfirm and exitHoldemCancel (Buttons).
class ExitHoldem : public core::Component {
public:
    static constexpr const char* exit_question = "Are you sure you want to exit?";
    static constexpr const char* exit_while_downloading =
        "Download in progress. Are you sure you want to exit?";

    // `downloading` tells whether the self-updater is downloading; null while there is none.
    std::vector<std::string> Bind(core::Device& device, std::function<bool()> downloading);

    core::NodeRef exitHoldemPanel;
    core::Ref<core::Label> exitHoldemText;

    void Show();
    void Confirm();
    void Cancel();

private:
    core::Device* m_device = nullptr;
    std::function<bool()> m_downloading;
    std::vector<core::Subscription> m_clicks;
};

} // namespace holdem::table
