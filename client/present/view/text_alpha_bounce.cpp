/*
 * Starts an opacity pulse on each target label when the element is shown.
 */
#include "client/present/view/text_alpha_bounce.h"

#include "client/core/frame/sequence.h"
#include "client/core/scene/node.h"
#include "client/core/util/custom_function.h"

namespace holdem::present {

using namespace core;

void TextAlphaBounce::OnEnable() {
    // The own label stays in Target once added, so later calls find the list already filled.
    if (Target.empty())
        if (auto* own = node().get<Label>())
            Target.push_back(ref_of(*own));
    for (auto& label : Target)
        sequences().start(CustomFunction::TextAlpha_Bounce(
            label, {FadeIn[0], FadeIn[1]}, {FadeOut[0], FadeOut[1]}, Count, {}, FadeOrder::InThenOut));
}

} // namespace holdem::present
