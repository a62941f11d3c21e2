#pragma once

#include "client/core/websocket.h"

#include <memory>
#include <string>
#include <vector>

namespace holdem::testing {

// A scripted WebSocket peer: records each connection attempt and what the client sent, and lets
// the test deliver frames and failures as the transport would (already on the frame thread).
class FakeWebSocketConnector final : public core::WebSocketConnector {
public:
    struct Attempt {
        std::string url;
        core::WebSocketHandlers handlers;
        std::vector<sio::Frame> sent;
        bool closed = false;
    };

    std::unique_ptr<core::WebSocketConnection> connect(std::string url,
                                                       core::WebSocketHandlers handlers) override {
        auto attempt = std::make_shared<Attempt>();
        attempt->url = std::move(url);
        attempt->handlers = std::move(handlers);
        m_attempts.push_back(attempt);
        return std::make_unique<Connection>(attempt);
    }

    std::size_t attempt_count() const { return m_attempts.size(); }
    Attempt& last() { return *m_attempts.back(); }

    // Delivers a text frame to the newest attempt unless the client closed it.
    void receive(const std::string& text) { deliver(sio::Frame{sio::FrameKind::Text, text}); }
    void receive_binary(const std::string& bytes) { deliver(sio::Frame{sio::FrameKind::Binary, bytes}); }
    // The server ends or breaks the newest connection.
    void drop(const std::string& error = "") {
        auto attempt = m_attempts.back();
        if (!attempt->closed && attempt->handlers.on_closed)
            attempt->handlers.on_closed(error);
    }
    // The Engine.IO open packet with the given heartbeat.
    void open(int ping_interval_ms = 25000, int ping_timeout_ms = 20000) {
        receive("0{\"sid\":\"eio" + std::to_string(m_attempts.size()) +
                "\",\"upgrades\":[],\"pingInterval\":" + std::to_string(ping_interval_ms) +
                ",\"pingTimeout\":" + std::to_string(ping_timeout_ms) + ",\"maxPayload\":1000000}");
    }
    // Texts the client sent on the newest attempt.
    std::vector<std::string> sent_texts() const {
        std::vector<std::string> texts;
        for (const auto& frame : m_attempts.back()->sent)
            texts.push_back(frame.bytes);
        return texts;
    }

private:
    class Connection final : public core::WebSocketConnection {
    public:
        explicit Connection(std::shared_ptr<Attempt> attempt) : m_attempt(std::move(attempt)) {}
        ~Connection() override { close(); }
        void send(sio::Frame frame) override {
            if (!m_attempt->closed)
                m_attempt->sent.push_back(std::move(frame));
        }
        void close() override { m_attempt->closed = true; }

    private:
        std::shared_ptr<Attempt> m_attempt;
    };

    void deliver(sio::Frame frame) {
        auto attempt = m_attempts.back(); // kept alive while the client may replace it
        if (attempt->closed || !attempt->handlers.on_frame)
            return;
        auto handler = attempt->handlers.on_frame;
        handler(std::move(frame));
    }

    std::vector<std::shared_ptr<Attempt>> m_attempts;
};

} // namespace holdem::testing
