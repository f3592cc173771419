/*
 * Passes each line on unchanged to the runtime's log sink; the method called sets the level, and
 * no state is kept.
 */
#include "system/FrameLog.h"

#include "rt/platform.h"

namespace game {

void FrameLog::info(const std::string& source, const std::string& text) { rt::log::write(rt::LogLevel::Info, source, text); }
void FrameLog::warning(const std::string& source, const std::string& text) {
    rt::log::write(rt::LogLevel::Warning, source, text);
}
void FrameLog::error(const std::string& source, const std::string& text) { rt::log::write(rt::LogLevel::Error, source, text); }

}  // namespace game
