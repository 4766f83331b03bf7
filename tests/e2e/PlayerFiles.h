#pragma once
// A player's data folder as an end-to-end run seeds it and reads it back.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

std::string ReadAll(const std::filesystem::path& p);
// An int setting from settings.db; -999 when it is missing or not an int.
long long SettingInt(const std::filesystem::path& db, const std::string& key);
// settings.db in dir with the game's table, holding these int settings.
void SeedSettings(const std::filesystem::path& dir, const std::vector<std::pair<std::string, long long>>& ints);
