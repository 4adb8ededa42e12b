// A small UDP relay on 127.0.0.1 for network tests: every datagram from the
// client to `target` and back is held for a delay drawn from `delay_ms` ±
// `jitter_ms` (so some arrive out of order) and dropped with probability
// `drop`. It runs on a thread of its own until it is destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace testsupport {

// Relays through two sockets. The client sends to outside_, whose port is port(). The relay
// forwards from inside_, so the target sees the relay as sender and answers to inside_. Only the
// relay thread touches the queue and the addresses; the counters are atomic because the test
// thread reads them.
class UdpRelay {
public:
    // Both sockets bind to port 0 on loopback so the system picks free ports. The thread starts
    // last because run() uses the sockets and target_ at once.
    UdpRelay(std::uint16_t target_port, int delay_ms, int jitter_ms, double drop)
        : delay_ms_(delay_ms), jitter_ms_(jitter_ms), drop_(drop)
    {
        target_ = loopback(target_port);
        outside_ = socket(AF_INET, SOCK_DGRAM, 0);
        inside_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in any = loopback(0);
        bind(outside_, reinterpret_cast<sockaddr*>(&any), sizeof any);
        bind(inside_, reinterpret_cast<sockaddr*>(&any), sizeof any);
        socklen_t len = sizeof any;
        getsockname(outside_, reinterpret_cast<sockaddr*>(&any), &len);
        port_ = ntohs(any.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~UdpRelay()
    {
        // Joining before closing keeps run() from polling closed sockets; the 2 ms poll timeout
        // bounds the wait.
        stop_ = true;
        thread_.join();
        close(outside_);
        close(inside_);
    }
    std::uint16_t port() const { return port_; }
    std::uint64_t dropped() const { return dropped_; }
    std::uint64_t passed() const { return passed_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Held {
        bool to_target;
        std::vector<std::uint8_t> bytes;
    };

    static sockaddr_in loopback(std::uint16_t port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    void take(int fd, bool to_target)
    {
        std::uint8_t buffer[65536];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0)
            return;
        // Each datagram from outside makes its sender the client, so replies go to the latest
        // sender.
        if (to_target) {
            client_ = from;
            have_client_ = true;
        }
        if (chance_(random_) < drop_) {
            ++dropped_;
            return;
        }
        // With jitter above delay the result can be negative: 5 ± 10 gives -5..15 ms, and such a
        // datagram is due at once. Unequal delays let later datagrams overtake earlier ones.
        const int delay = delay_ms_ + std::uniform_int_distribution<int>(-jitter_ms_, jitter_ms_)(random_);
        held_.emplace(Clock::now() + std::chrono::milliseconds(delay),
                      Held{to_target, std::vector<std::uint8_t>(buffer, buffer + n)});
    }

    void run()
    {
        while (!stop_) {
            pollfd fds[2] = {{outside_, POLLIN, 0}, {inside_, POLLIN, 0}};
            // The 2 ms timeout keeps due datagrams on time and stop_ checked often; each turn
            // reads at most one datagram per socket.
            poll(fds, 2, 2);
            if (fds[0].revents & POLLIN)
                take(outside_, true);
            if (fds[1].revents & POLLIN)
                take(inside_, false);
            const auto now = Clock::now();
            // Sends every due datagram, earliest first; equal times leave in arrival order.
            // passed_ counts each one whose time came, including replies held before any client
            // was known.
            while (!held_.empty() && held_.begin()->first <= now) {
                const Held& h = held_.begin()->second;
                if (h.to_target)
                    sendto(inside_, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&target_),
                           sizeof target_);
                else if (have_client_)
                    sendto(outside_, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&client_),
                           sizeof client_);
                ++passed_;
                held_.erase(held_.begin());
            }
        }
    }

    int delay_ms_, jitter_ms_;
    double drop_;
    sockaddr_in target_{}, client_{};
    bool have_client_ = false;
    int outside_ = -1, inside_ = -1;  // the client's side, the target's side
    std::uint16_t port_ = 0;
    std::multimap<Clock::time_point, Held> held_;
    // Fixed seed: the same order of arrivals gives the same drops and delays in every run.
    std::mt19937 random_{24};
    std::uniform_real_distribution<double> chance_{0.0, 1.0};
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> dropped_{0}, passed_{0};
    std::thread thread_;
};

} // namespace testsupport
