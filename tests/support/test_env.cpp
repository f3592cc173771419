// Linked into every test program: SDL runs without a display or a sound card unless a test says otherwise.
#include <cstdlib>

namespace {
struct TestEnv {
    TestEnv() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} testEnv;
}  // namespace
