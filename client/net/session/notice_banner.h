#pragma once

#include "client/core/frame/sequence.h"
#include "client/core/scene/components/image.h"
#include "client/core/scene/components/label.h"
#include "client/core/scene/ref.h"

#include <deque>
#include <string>
#include <string_view>

namespace holdem::core {
class ViewBinder;
}

namespace holdem::net {

// The operator-notice banner: one object for the whole process. Each text shows for ten
// seconds; after the last one the banner fades out over five.
class NoticeBanner {
public:
    static constexpr double show_seconds = 10.0;
    static constexpr double fade_seconds = 5.0;
    // The template the banner is drawn from; its root carries the background.
    static constexpr std::string_view template_name = "NoticeBanner";

    explicit NoticeBanner(core::SequenceOwner& process_sequences) : m_sequences(process_sequences) {}

    // The background and the label it draws into; either may be missing (nothing is drawn).
    void bind(core::Ref<core::Image> image, core::Ref<core::Label> text);
    // The same, looked up in the template's tree: the root's image and the label "Text".
    void bind_view(core::ViewBinder& views);

    // Queues a text and starts the display unless it runs already.
    void Enqueue(std::string text);
    void Show();

    bool IsShow = false;
    std::deque<std::string> NoticeQueue;

private:
    core::Sequence display();
    void set_background_shown(bool shown);
    void fade_to(double alpha, double seconds);

    core::SequenceOwner& m_sequences;
    core::Ref<core::Image> m_image;
    core::Ref<core::Label> m_text;
};

} // namespace holdem::net
