/*
 * Buffers arriving frames per sender and turns them into one mixed frame per tick. push files a
 * packet under its sequence number; mix then asks playOne for each sender's frame, sums the
 * results and limits the sum. The two meet in the sender table, which m_mu guards, decoding
 * included, so a push waits while a mix is running. Time is counted in calls of mix, which
 * therefore has to come once every 20 ms.
 */
#include "ReceiveMixer.h"

#include <algorithm>

namespace hushwell {

namespace {

// Signed distance modulo 65536, right while the two lie less than 32768 apart: from 65535 to 2 is
// 3, from 2 to 65535 is -3.
int16_t distance(uint16_t from, uint16_t to)
{
    return static_cast<int16_t>(static_cast<uint16_t>(to - from));
}

} // namespace

bool ReceiveMixer::push(const uint8_t* data, size_t size)
{
    FrameHeader header;
    const uint8_t* packet = nullptr;
    size_t packetBytes = 0;
    if (!parseFrame(data, size, header, packet, packetBytes))
        return false;
    std::lock_guard<std::mutex> lock(m_mu);
    auto it = m_senders.find(header.streamId);
    if (it == m_senders.end()) {
        if (m_senders.size() >= kMaxSenders) {
            // Make room by forgetting the sender that was silent longest.
            auto oldest =
                std::max_element(m_senders.begin(), m_senders.end(), [](const auto& a, const auto& b) {
                    return a.second->idleTicks < b.second->idleTicks;
                });
            m_senders.erase(oldest);
        }
        auto sender = std::make_unique<Sender>();
        if (!sender->decoder.valid())
            return false;
        it = m_senders.emplace(header.streamId, std::move(sender)).first;
    }
    Sender& sender = *it->second;
    // Late frames count as a sign of life too, so a sender that is only late is not forgotten.
    sender.idleTicks = 0;
    // Before playout starts next is not yet meaningful, so nothing is late then. With next at 105,
    // frame 103 gives -2 and is dropped.
    if (sender.playing && distance(sender.next, header.sequence) < 0) {
        // Later than the cushion allows: the next talk spurt starts with one frame more.
        if (!sender.grewThisSpurt && sender.cushion < kMaxCushion) {
            ++sender.cushion;
            sender.grewThisSpurt = true;
        }
        sender.calmTicks = 0;
        return false;
    }
    if (sender.frames.empty())
        sender.base = header.sequence;
    // Keys count from base so that the map stays in play order across the 16-bit wrap.
    const int16_t offset = distance(sender.base, header.sequence);
    // A frame older than base moves base back and shifts the stored keys. With base 100 and keys 0
    // and 2, frame 98 gives offset -2: the keys become 2 and 4, and 98 takes key 0.
    if (offset < 0) {
        std::map<uint16_t, std::vector<uint8_t>> rekeyed;
        for (auto& entry : sender.frames)
            rekeyed.emplace(static_cast<uint16_t>(entry.first - offset), std::move(entry.second));
        sender.frames.swap(rekeyed);
        sender.base = header.sequence;
    }
    // A duplicate overwrites its own entry and does not deepen the buffer.
    sender.frames[static_cast<uint16_t>(header.sequence - sender.base)].assign(packet, packet + packetBytes);
    if (sender.frames.size() > static_cast<size_t>(kMaxDepth)) {
        while (sender.frames.size() > static_cast<size_t>(sender.cushion))
            sender.frames.erase(sender.frames.begin());
        // Playout skips to the oldest frame kept, so the dropped ones are not concealed one by
        // one.
        sender.next = static_cast<uint16_t>(sender.base + sender.frames.begin()->first);
    }
    return true;
}

// Runs one tick for one sender, with m_mu held by the caller. On true, out holds a decoded or
// concealed frame; on false it is left untouched and must not be mixed.
bool ReceiveMixer::playOne(Sender& sender, int16_t* out)
{
    if (!sender.playing) {
        if (sender.frames.size() < static_cast<size_t>(sender.cushion))
            return false;
        sender.playing = true;
        sender.grewThisSpurt = false;
        sender.concealed = 0;
        sender.next = static_cast<uint16_t>(sender.base + sender.frames.begin()->first);
    }
    // Anything due before this tick has lost its turn.
    while (!sender.frames.empty() &&
           distance(sender.next, static_cast<uint16_t>(sender.base + sender.frames.begin()->first)) < 0)
        sender.frames.erase(sender.frames.begin());
    // A sender that jumped far ahead would otherwise be concealed until we catch up.
    if (!sender.frames.empty()) {
        // With next at 100 and the first frame at 150, the gap of 50 exceeds kMaxDepth and playout
        // jumps to 150; gaps up to ten are concealed.
        const uint16_t first = static_cast<uint16_t>(sender.base + sender.frames.begin()->first);
        if (distance(sender.next, first) > kMaxDepth)
            sender.next = first;
    }

    auto due = sender.frames.find(static_cast<uint16_t>(sender.next - sender.base));
    if (due != sender.frames.end()) {
        sender.decoder.decode(due->second.data(), due->second.size(), out);
        sender.frames.erase(due);
        sender.concealed = 0;
        // Only ticks that play a buffered frame count; concealed ones neither add nor reset. The
        // smaller cushion shortens no running playout, it applies from the next priming or
        // cut-back.
        if (++sender.calmTicks >= kCalmTicks) {
            sender.calmTicks = 0;
            sender.cushion = std::max(kMinCushion, sender.cushion - 1);
        }
    } else {
        // While later frames are waiting, concealment goes on past the limit until their turn
        // comes.
        if (sender.frames.empty() && sender.concealed >= kMaxConcealed) {
            sender.playing = false;
            return false;
        }
        sender.decoder.decode(nullptr, 0, out);
        ++sender.concealed;
    }
    // A concealed frame uses up its turn as well, so push treats its packet as late if it still
    // arrives.
    ++sender.next;
    return true;
}

bool ReceiveMixer::mix(int16_t* frame)
{
    // 32 bits hold the sum: 32 senders at full scale reach about 1.05 million, far beyond int16_t.
    std::vector<int32_t> sum(kFrameSamples, 0);
    std::vector<int16_t> one(kFrameSamples);
    bool any = false;
    std::lock_guard<std::mutex> lock(m_mu);
    for (auto it = m_senders.begin(); it != m_senders.end();) {
        Sender& sender = *it->second;
        if (playOne(sender, one.data())) {
            any = true;
            for (int i = 0; i < kFrameSamples; ++i)
                sum[i] += one[i];
        }
        if (++sender.idleTicks >= kForgetTicks)
            it = m_senders.erase(it);
        else
            ++it;
    }
    // Runs even when nobody played, which fills frame with silence and lets the limiter's gain
    // recover.
    m_limiter.process(sum.data(), frame, kFrameSamples);
    return any;
}

int ReceiveMixer::cushion(uint32_t streamId) const
{
    std::lock_guard<std::mutex> lock(m_mu);
    auto it = m_senders.find(streamId);
    return it == m_senders.end() ? 0 : it->second->cushion;
}

size_t ReceiveMixer::senderCount() const
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_senders.size();
}

void ReceiveMixer::clear()
{
    std::lock_guard<std::mutex> lock(m_mu);
    // Decoders and grown cushions go too, so a returning stream starts afresh; the limiter keeps
    // its gain.
    m_senders.clear();
}

} // namespace hushwell
