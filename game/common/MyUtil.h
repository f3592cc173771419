#pragma once
// Random numbers, text and number formatting, and opening a web page.
#include <cstdint>
#include <string>

namespace game {

class MyUtil {
  public:
    // A whole number from min to max inclusive, each equally likely; min for the empty range max = min - 1.
    static int xGetRandom(int min, int max);
    // Removes spaces, LF and CR at both ends (tabs stay).
    static std::string trim(const std::string& text);
    // Shortest decimal text with "," between groups of three digits (1234567 -> 1,234,567; a fraction is
    // grouped from its own end: 1234.5678 -> 1,234.5,678).
    static std::string numberFormat(double number);
    // Opens the address in the system browser; errors are ignored.
    static void webOpen(const std::string& address);
};

}  // namespace game
