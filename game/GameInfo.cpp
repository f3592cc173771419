// Identity of the game build.
namespace game {
const char* buildName() { return "cafe"; }
}  // namespace game
