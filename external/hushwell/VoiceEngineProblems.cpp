// Howling, noise and a stalled microphone.
#include "SteadyClock.h"
#include "VoiceEngine.h"

namespace hushwell {

namespace {

// A running microphone that delivered nothing for this long counts as a problem.
constexpr int64_t kCaptureStallMs = 2000;

} // namespace

bool VoiceEngine::isHowling()
{
    return m_problems.howling();
}
bool VoiceEngine::isNoisy()
{
    return m_problems.noisy();
}

bool VoiceEngine::checkProblem()
{
    bool stalled = false;
    {
        std::lock_guard<std::mutex> run(m_runMu);
        stalled = m_running.load() && m_captureActive.load() &&
                  steadyNowMs() - m_lastCaptureMs.load() > kCaptureStallMs;
    }
    return isHowling() || isNoisy() || stalled;
}

} // namespace hushwell
