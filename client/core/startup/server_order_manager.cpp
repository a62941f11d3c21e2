/*
 * Gives developers buttons for changing the time scale, looking up a host and dumping the bytes of
 * a typed word. awake registers the first instance in a process-wide slot guarded by a mutex and,
 * when it sits on a root node, keeps that node across scenes; a later instance schedules its own
 * removal. bind_view connects the panel's controls through Refs that are checked on each event, so
 * a control may outlive its manager.
 */
#include "client/core/startup/server_order_manager.h"

#include "client/core/frame/frame_loop.h"
#include "client/core/frame/time.h"
#include "client/core/scene/components/button.h"
#include "client/core/scene/components/text_field.h"
#include "client/core/scene/node.h"
#include "client/core/scene/scene_manager.h"
#include "client/core/screen/view_binder.h"
#include "common/log.h"

#include <algorithm>
#include <mutex>

namespace holdem::core {

namespace {

// Registration may be asked from any thread that builds scenes; the instance is used on the
// frame thread only.
std::mutex& registration_mutex() {
    // A function-local static is built on first use, and the language makes that initialization
    // thread-safe.
    static std::mutex mutex;
    return mutex;
}

// Callers must hold registration_mutex while they use the returned reference, as first and awake
// do.
Ref<ServerOrderManager>& registered() {
    static Ref<ServerOrderManager> instance;
    return instance;
}

// Writes the lowest bit first and inserts each further one in front, without leading zeros: 'A' is
// 65 and gives "1000001". Zero is handled apart because the loop would leave an empty string.
std::string binary_digits(unsigned char byte) {
    if (byte == 0)
        return "0";
    std::string digits;
    for (; byte != 0; byte >>= 1)
        digits.insert(digits.begin(), static_cast<char>('0' + (byte & 1)));
    return digits;
}

} // namespace

ServerOrderManager::ServerOrderManager(Time& time, HostResolver resolver, std::string lookup_host)
    : m_time(time), m_resolver(std::move(resolver)), m_lookup_host(std::move(lookup_host)) {}

ServerOrderManager::~ServerOrderManager() = default;

ServerOrderManager* ServerOrderManager::first() {
    std::lock_guard lock(registration_mutex());
    return registered().get();
}

void ServerOrderManager::awake() {
    {
        std::lock_guard lock(registration_mutex());
        if (!registered()) {
            registered() = ref_of(*this);
            // Only a root node is handed over to be kept; a manager placed under a parent shares
            // the fate of that parent's scene.
            if (SceneManager* scenes = SceneManager::current(); scenes && node().parent() == nullptr)
                scenes->keep_across_scenes(node());
            return;
        }
    }
    // A second one (another scene's copy) removes itself at the end of the frame; until then it
    // is inert because it is not the registered one.
    FrameLoop* loop = FrameLoop::current();
    if (!loop)
        return;
    // Removal waits because this component's own awake is still running. The Ref is tested again
    // since the node may be gone by the end of the frame.
    loop->defer_to_frame_end([self = ref_of(*this)] {
        if (self)
            self->node().remove(*self);
    });
}

void ServerOrderManager::bind_view(ViewBinder& views) {
    // The panel's controls may outlive this manager (a second copy removes itself).
    const auto self = ref_of(*this);
    // Takes a member function pointer so that one helper serves all five buttons. A button the
    // view lacks is skipped.
    const auto bind_button = [&views, self](std::string_view name, void (ServerOrderManager::*control)()) {
        if (auto button = views.get<Button>(name))
            button->on_click().add([self, control] {
                if (auto* live = self.get())
                    (live->*control)();
            });
    };
    bind_button("TimeSlower", &ServerOrderManager::Down_TimeSpeed);
    bind_button("TimeDefault", &ServerOrderManager::Default_TImeSpeed);
    bind_button("TimeFaster", &ServerOrderManager::Plus_TimeSpeed);
    bind_button("AddressTest", &ServerOrderManager::Test);
    bind_button("WordBytes", &ServerOrderManager::RoomIdSerialize);
    if (auto field = views.get<TextField>("Word"))
        field->on_value_changed().add([self](const std::string& text) {
            if (auto* live = self.get())
                live->word = text;
        });
}

void ServerOrderManager::Default_TImeSpeed() {
    m_time.set_time_scale(1);
}

void ServerOrderManager::Plus_TimeSpeed() {
    // There is no upper bound; each press adds 1, so three presses from 1 give 4.
    m_time.set_time_scale(m_time.time_scale() + 1);
}

void ServerOrderManager::Down_TimeSpeed() {
    // From 1 a press gives 0, and a further press stays at 0. Plus_TimeSpeed then leads back to 1.
    m_time.set_time_scale(std::max(0.0, m_time.time_scale() - 1));
}

void ServerOrderManager::RoomIdSerialize() {
    if (word.empty())
        return;
    // Counts bytes, not characters: "가" is three bytes in UTF-8 and logs 11101010, 10110000 and
    // 10000000 under indices 0 to 2.
    for (std::size_t i = 0; i < word.size(); ++i)
        log_info("Byte 배열로 변환된 " + std::to_string(i) +
                 "번째 요소 값 : " + binary_digits(static_cast<unsigned char>(word[i])));
}

void ServerOrderManager::Test() {
    if (!m_resolver) {
        log_warning("Test: no host resolver");
        return;
    }
    // Called directly, so the addresses are logged before Test returns.
    auto addresses = m_resolver(m_lookup_host);
    if (addresses.empty())
        log_info("Test: " + m_lookup_host + " has no address");
    for (const auto& address : addresses)
        log_info(address);
}

} // namespace holdem::core
