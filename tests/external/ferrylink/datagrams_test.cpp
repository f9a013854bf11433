// Datagrams sent in batches (runs of one size to one place leave as one segmented send)
// reach a reader that takes joined bursts apart, and a plain socket, as the same
// datagrams in the same order.
#include "Datagrams.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace datagrams_test {

struct Socket {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    Socket()
    {
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        const int buffer = 4 << 20;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    }
    ~Socket() { ::close(fd); }
    const sockaddr* to() const { return reinterpret_cast<const sockaddr*>(&address); }
};

std::vector<uint8_t> datagram(size_t size, int n)
{
    std::vector<uint8_t> d(size);
    for (size_t i = 0; i < size; ++i)
        d[i] = static_cast<uint8_t>(n * 7 + i);
    return d;
}

bool waitReadable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 5000) == 1;
}

TEST(Datagrams, BatchesArriveAsTheSameDatagramsInOrder)
{
    Socket sender, joined, plain;
    ASSERT_GE(sender.fd, 0);
    flk::enableUdpGro(joined.fd);
    // Runs of equal sizes (a shorter one ends a run), sizes that change, two places
    // taking turns, and more than one segmented send can hold.
    struct Sent {
        size_t size;
        const Socket* to;
    };
    std::vector<Sent> plan;
    for (int i = 0; i < 40; ++i)
        plan.push_back({1224, &joined});
    plan.push_back({300, &joined});
    for (int i = 0; i < 6; ++i)
        plan.push_back({i % 2 ? 1224u : 1400u, i % 3 ? &joined : &plain});
    for (int i = 0; i < 17; ++i)
        plan.push_back({64, &plain});
    for (int batch = 0; batch < 3; ++batch) {
        flk::DatagramBatch out;
        std::vector<std::vector<uint8_t>> expectJoined, expectPlain;
        int n = batch * 1000;
        for (const Sent& s : plan) {
            if (out.full())
                out.flush(sender.fd);
            const std::vector<uint8_t> d = datagram(s.size, n++);
            ASSERT_TRUE(out.add(d.data(), d.size(), s.to->to(), sizeof(sockaddr_in)));
            (s.to == &joined ? expectJoined : expectPlain).push_back(d);
        }
        out.flush(sender.fd);

        flk::DatagramReader reader;
        std::vector<std::vector<uint8_t>> gotJoined;
        while (gotJoined.size() < expectJoined.size() && waitReadable(joined.fd)) {
            const size_t got = reader.receive(joined.fd);
            ASSERT_EQ(reader.error(), 0);
            for (size_t i = 0; i < got; ++i) {
                gotJoined.emplace_back(reader.data(i), reader.data(i) + reader.size(i));
                const auto* from = reinterpret_cast<const sockaddr_in*>(reader.from(i));
                EXPECT_EQ(reader.fromLen(i), sizeof(sockaddr_in));
                EXPECT_EQ(from->sin_port, sender.address.sin_port);
            }
        }
        EXPECT_EQ(gotJoined, expectJoined) << "batch " << batch;

        std::vector<std::vector<uint8_t>> gotPlain;
        std::vector<uint8_t> buffer(65536);
        while (gotPlain.size() < expectPlain.size() && waitReadable(plain.fd)) {
            const ssize_t got = ::recv(plain.fd, buffer.data(), buffer.size(), 0);
            ASSERT_GT(got, 0);
            gotPlain.emplace_back(buffer.begin(), buffer.begin() + got);
        }
        EXPECT_EQ(gotPlain, expectPlain) << "batch " << batch;
    }
}

} // namespace datagrams_test
