/*
 * Checks the two stored wait values independently of each other, then replaces the process-wide
 * limits in one assignment.
 */
#include "embed/OnlineWaitSettings.h"

#include "engine/Settings.h"
#include "screens/ScenePlayOn.h"

namespace embed {

void applyOnlineWaitSettings(const engine::Settings& settings) {
    ScenePlayOn::WaitLimits limits;
    // The fallbacks 0 and -1 lie outside the ranges accepted below, so a missing key is rejected
    // just as a bad value is.
    const float seconds = settings.getFloat(ONLINE_WAIT_SECONDS_KEY, 0.0f);
    const int32_t misses = settings.getInt(ONLINE_WAIT_MISSES_KEY, -1);
    if (seconds >= MIN_ONLINE_WAIT_SECONDS && seconds <= ScenePlayOn::WAIT_LIMIT)
        limits.missSeconds = seconds;
    if (misses >= 1 && misses <= ScenePlayOn::MAX_WAIT_MISSES) limits.maxMisses = misses;
    ScenePlayOn::waitLimits = limits;
}

}  // namespace embed
