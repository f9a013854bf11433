// Datagrams sent in batches, copied or referred to (runs of one size to one place leave as one segmented
// send) reach a reader that takes joined bursts apart, and a plain socket, as the same datagrams in the same
// order. A port shared with an answer socket hands that socket only the chosen types, with their arrival
// time.
#include "Datagrams.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

namespace datagrams_test {

// A nonblocking UDP socket on loopback that closes its descriptor when it goes out of scope. The
// port in address starts at zero, so bind lets the kernel choose a free one and getsockname reads
// it back; without that step to() would give port 0 as the destination.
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
        // Sending and reading happen on one thread, so a batch waits in the receive buffers until
        // the sending is over. The plan below comes to 58220 payload bytes a batch, well under the
        // 4 MiB asked for here.
        const int buffer = 4 << 20;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    }
    ~Socket() { ::close(fd); }
    const sockaddr* to() const { return reinterpret_cast<const sockaddr*>(&address); }
};

// The bytes count up from n * 7, modulo 256: datagram(3, 40) is 24, 25, 26, as 280 wraps to 24.
// Neighbouring numbers thus differ in every byte, and a swap of two equal-sized datagrams shows.
std::vector<uint8_t> datagram(size_t size, int n)
{
    std::vector<uint8_t> d(size);
    for (size_t i = 0; i < size; ++i)
        d[i] = static_cast<uint8_t>(n * 7 + i);
    return d;
}

// A timeout (0) and a poll error (-1) both give false, so a lost datagram ends the reading loop
// after five seconds and the comparison fails instead of the test hanging.
bool waitReadable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 5000) == 1;
}

TEST(Datagrams, BatchesArriveAsTheSameDatagramsInOrder)
{
    Socket sender, joined, plain;
    ASSERT_GE(sender.fd, 0);
    // Only this socket takes joined bursts; plain keeps the default of one datagram for each recv.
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
    // Gives 1400 plain, 1224 joined, 1400 joined, 1224 plain, 1400 joined, 1224 joined. The u
    // suffixes matter: a signed int computed at run time can't be narrowed to size_t inside
    // braces.
    for (int i = 0; i < 6; ++i)
        plan.push_back({i % 2 ? 1224u : 1400u, i % 3 ? &joined : &plain});
    for (int i = 0; i < 17; ++i)
        plan.push_back({64, &plain});
    for (int batch = 0; batch < 3; ++batch) {
        flk::DatagramBatch out;
        std::vector<std::vector<uint8_t>> expectJoined, expectPlain;
        int n = batch * 1000;
        // Every third datagram is referred to rather than copied (its bytes stay until the
        // flush), within runs and across them.
        std::deque<std::vector<uint8_t>> kept;
        for (const Sent& s : plan) {
            if (out.full()) {
                EXPECT_TRUE(out.refersOut());
                out.flush(sender.fd);
                EXPECT_FALSE(out.refersOut());
            }
            const std::vector<uint8_t> d = datagram(s.size, n++);
            // n has already moved on, and batches start at 0, 1000 and 2000, so the first datagram
            // referred to is the third, second and first of its batch in turn. The reference must
            // point into kept, because d dies at the end of this pass.
            if (n % 3 == 0) {
                kept.push_back(d);
                ASSERT_TRUE(out.addKept(kept.back().data(), d.size(), s.to->to(), sizeof(sockaddr_in)));
            } else {
                ASSERT_TRUE(out.add(d.data(), d.size(), s.to->to(), sizeof(sockaddr_in)));
            }
            (s.to == &joined ? expectJoined : expectPlain).push_back(d);
        }
        out.flush(sender.fd);

        flk::DatagramReader reader;
        std::vector<std::vector<uint8_t>> gotJoined;
        // The count is tested first, so no poll waits once everything has come. One receive may
        // yield several datagrams, and a surplus in the last burst still fails the comparison.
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
        // Larger than any UDP payload over IPv4, so recv can't cut a datagram short.
        std::vector<uint8_t> buffer(65536);
        while (gotPlain.size() < expectPlain.size() && waitReadable(plain.fd)) {
            const ssize_t got = ::recv(plain.fd, buffer.data(), buffer.size(), 0);
            ASSERT_GT(got, 0);
            gotPlain.emplace_back(buffer.begin(), buffer.begin() + got);
        }
        EXPECT_EQ(gotPlain, expectPlain) << "batch " << batch;
    }
}

TEST(Datagrams, AnAnswerSocketTakesOnlyItsTypesWithTheirArrivalTime)
{
    const int shared = flk::openSharedDatagramSocket(AF_INET);
    ASSERT_GE(shared, 0);
    flk::AnswerSocket answers;
    // Opened before anything is sent, since the kernel picks the receiving socket as a datagram
    // arrives.
    ASSERT_TRUE(answers.open(shared, {7, 9}));
    sockaddr_in port{};
    socklen_t portLength = sizeof port;
    ASSERT_EQ(::getsockname(shared, reinterpret_cast<sockaddr*>(&port), &portLength), 0);
    port.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Socket sender;
    // Types 7 and 9 are answers; 16 and 17 (and anything too short to have a type) are not.
    const std::vector<std::vector<uint8_t>> sent = {
        {0xF7, 1, 7, 0, 1}, {0xF7, 1, 16, 0, 2}, {0xF7, 1, 9, 0, 3}, {0xF7, 1, 17, 0, 4}, {0xF7},
        {0xF7, 1, 7, 0, 5},
    };
    for (const auto& d : sent)
        ASSERT_EQ(::sendto(sender.fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&port), sizeof port),
                  static_cast<ssize_t>(d.size()));
    // Everything else reaches the shared socket, which is the one a loop waits on.
    pollfd wait{shared, POLLIN, 0};
    std::vector<std::vector<uint8_t>> others;
    while (others.size() < 3 && ::poll(&wait, 1, 5000) == 1) {
        uint8_t buffer[64];
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n =
            ::recvfrom(shared, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        ASSERT_GT(n, 0);
        EXPECT_TRUE(flk::sameAddress(reinterpret_cast<sockaddr*>(&from), fromLength, sender.to(),
                                     sizeof sender.address));
        others.emplace_back(buffer, buffer + n);
    }
    EXPECT_EQ(others, (std::vector<std::vector<uint8_t>>{sent[1], sent[3], sent[4]}));
    std::vector<std::vector<uint8_t>> taken;
    std::vector<uint8_t> out;
    sockaddr_storage from{};
    socklen_t fromLength = 0;
    std::chrono::nanoseconds age{};
    pollfd waitAnswer{answers.fd(), POLLIN, 0};
    while (taken.size() < 3 && ::poll(&waitAnswer, 1, 5000) == 1 &&
           answers.receive(out, from, fromLength, age)) {
        EXPECT_TRUE(flk::sameAddress(reinterpret_cast<sockaddr*>(&from), fromLength, sender.to(),
                                     sizeof sender.address));
        // The answers queued while the other socket was being read, so their age must be above
        // zero. The upper bound would catch a time since the epoch returned in place of an age.
        EXPECT_GT(age.count(), 0);
        EXPECT_LT(age, std::chrono::seconds(5));
        taken.push_back(out);
    }
    // Has to return false on an empty queue rather than block.
    EXPECT_FALSE(answers.receive(out, from, fromLength, age)) << "nothing else waits there";
    EXPECT_EQ(taken, (std::vector<std::vector<uint8_t>>{sent[0], sent[2], sent[5]}));
    ::close(shared);
}

TEST(Datagrams, AddressesAreTheSameByFamilyAddressAndPort)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(4000);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sockaddr_in otherPort = a, otherHost = a;
    otherPort.sin_port = htons(4001);
    otherHost.sin_addr.s_addr = htonl(0x7F000002);
    // Shares the port with a, so only the family and address can tell them apart.
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = a.sin_port;
    // Takes x by reference, so the pointer leads to the caller's variable and not to a copy that
    // is gone on return.
    auto as = [](const auto& x) { return reinterpret_cast<const sockaddr*>(&x); };
    EXPECT_TRUE(flk::sameAddress(as(a), sizeof a, as(a), sizeof a));
    EXPECT_FALSE(flk::sameAddress(as(a), sizeof a, as(otherPort), sizeof otherPort));
    EXPECT_FALSE(flk::sameAddress(as(a), sizeof a, as(otherHost), sizeof otherHost));
    EXPECT_FALSE(flk::sameAddress(as(a), sizeof a, as(v6), sizeof v6));
    // Four bytes reach only the family and port of a sockaddr_in, so even the same address must
    // not match itself.
    EXPECT_FALSE(flk::sameAddress(as(a), 4, as(a), sizeof a)) << "a cut address names nothing";
    EXPECT_FALSE(flk::sameAddress(nullptr, 0, as(a), sizeof a));
}

} // namespace datagrams_test
