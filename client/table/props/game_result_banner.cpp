/*
 * Plays the showdown banner: sets the picture, doubles the banner's scale and lets a frame
 * sequence shrink it back to 1.
 */
#include "client/table/props/game_result_banner.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/node.h"
#include "client/present/assets/asset_bundle_loader.h"

namespace holdem::table {

core::SequenceHandle GameResultBanner::ResultAnimation(std::string resultValue) {
    // Two shrinking sequences at once would take a step each per frame.
    m_running.stop();
    if (core::Node* picture = resultImage.get())
        if (auto* image = picture->get<core::Image>())
            image->set_sprite(present::AssetBundleLoader::instance()
                                  .GetAssetBundleSprite("GameResult/" + resultValue, false)
                                  .value_or(""));
    core::Node* banner = resultBanner.get();
    if (!banner)
        return {};
    banner->set_active(true);
    banner->set_scale({2, 2, 1});
    m_running = sequences().start(shrink());
    return m_running;
}

core::Sequence GameResultBanner::shrink() {
    auto& time = core::FrameLoop::current()->time();
    for (;;) {
        co_await core::next_frame();
        // Looked up again after each wait, because the node may have gone in the meantime.
        core::Node* banner = resultBanner.get();
        if (!banner)
            co_return;
        if (banner->scale().x <= 1)
            break;
        // Ten units of scale a second, so going from 2 to 1 takes about 0.1 seconds.
        const double step = time.delta_time() * 10;
        const core::Vec3 scale = banner->scale();
        banner->set_scale({scale.x - step, scale.y - step, scale.z});
    }
    // The last step can overshoot, for example from 1.04 by 0.16 to 0.88, so the exact size is set
    // here.
    if (core::Node* banner = resultBanner.get())
        banner->set_scale({1, 1, 1});
}

} // namespace holdem::table
