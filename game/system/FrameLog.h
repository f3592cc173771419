#pragma once
// Log lines of the application frame (root object, scene controller, outside-service stand-ins).
// A line is "method() @ text" under a source name; the sink writes nothing unless a log level is set.
// The service base class will take these over; until then they go straight to the runtime's sink.
#include <string>

namespace game {

struct FrameLog {
    static void info(const std::string& source, const std::string& text);
    static void warning(const std::string& source, const std::string& text);
    static void error(const std::string& source, const std::string& text);
};

}  // namespace game
