/*
 * Shows queued notices one after another from a single running sequence. Enqueue adds a text and
 * Show starts display() unless `IsShow` says it is running; display() then drains the queue and
 * clears the flag when it finds nothing left. Texts added meanwhile, even during the fade, are
 * picked up by that same loop.
 */
#include "client/net/session/notice_banner.h"

#include "client/core/scene/escape_rich_text.h"
#include "client/core/scene/node.h"
#include "client/core/screen/view_binder.h"

namespace holdem::net {

void NoticeBanner::bind(core::Ref<core::Image> image, core::Ref<core::Label> text) {
    m_image = std::move(image);
    m_text = std::move(text);
    // A background bound while notices are running takes on the current state instead of waiting
    // for the next Show.
    set_background_shown(IsShow);
}

void NoticeBanner::bind_view(core::ViewBinder& views) {
    bind(views.get<core::Image>(template_name), views.get<core::Label>("Text"));
}

void NoticeBanner::Enqueue(std::string text) {
    NoticeQueue.push_back(std::move(text));
    Show();
}

void NoticeBanner::Show() {
    if (IsShow)
        return;
    IsShow = true;
    set_background_shown(true);
    m_sequences.start(display());
}

void NoticeBanner::set_background_shown(bool shown) {
    if (auto* image = m_image.get())
        image->node().set_active(shown);
}

void NoticeBanner::fade_to(double alpha, double seconds) {
    if (auto* image = m_image.get())
        image->cross_fade_alpha(alpha, seconds);
    if (auto* text = m_text.get())
        text->cross_fade_alpha(alpha, seconds);
}

core::Sequence NoticeBanner::display() {
    for (;;) {
        if (NoticeQueue.empty()) {
            IsShow = false;
            co_return;
        }
        std::string text = std::move(NoticeQueue.front());
        NoticeQueue.pop_front();
        // The operator's text is shown as written: markup in it never reaches the label.
        if (auto* label = m_text.get())
            label->set_text(core::escape_rich_text(text));
        co_await core::wait_seconds(show_seconds);
        // With another text waiting, the banner goes straight to it without fading.
        if (!NoticeQueue.empty())
            continue;

        fade_to(0, fade_seconds);
        co_await core::wait_seconds(fade_seconds);
        // A text queued during the fade keeps the background on for the next pass.
        if (NoticeQueue.empty())
            set_background_shown(false);
        // Undoes the fade at once, so the next notice starts at full opacity.
        fade_to(1, 0);
        co_await core::next_frame();
    }
}

} // namespace holdem::net
