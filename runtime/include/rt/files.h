#pragma once
// Files in the app's storage folder and install folder. Asynchronous reads complete on the game thread
// (step 2 of a tick, through Player::post).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt::files {

bool exists(const std::string& path);
// Copy with overwrite; the copy's modification time is the time of copying. False on failure.
bool copy(const std::string& from, const std::string& to);
bool remove(const std::string& path);   // true when the file is gone afterwards
int64_t size(const std::string& path);  // -1 when missing
// Modification time, local time, whole seconds since 1970 (-1 when missing).
int64_t modificationTime(const std::string& path);
// Free bytes of the file system holding a folder (an injected figure when set, for tests).
int64_t freeSpace(const std::string& folder);
void setFreeSpaceOverride(std::optional<int64_t> bytes);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeText(const std::string& path, const std::string& text);
bool makeDirs(const std::string& folder);
// Synchronous whole-file reads (nullopt on failure).
std::optional<std::vector<uint8_t>> readBytes(const std::string& path);
std::optional<std::string> readText(const std::string& path);
// Asynchronous whole-file reads: exactly one callback, ok=false on failure.
void readBytesAsync(const std::string& path, std::function<void(bool ok, std::vector<uint8_t> bytes)> done);
void readTextAsync(const std::string& path, std::function<void(bool ok, std::string text)> done);
// Joins folder and name with one "/".
std::string join(const std::string& folder, const std::string& name);

}  // namespace rt::files
