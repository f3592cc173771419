namespace rt {
const char* version() { return "1"; }
}  // namespace rt
