#pragma once

// The names by which Windows knows an installed copy.

namespace kestrova::product {

inline constexpr const char* app_name = "Kestrova Zuredader";
inline constexpr const char* app_guid = "{5E0D1F7A-2C4B-4A96-8D3E-7B1C9F0A6D24}";
inline constexpr const char* app_user_model_id = "KestrovaOptimizer.KestrovaOptimizer.1";
inline constexpr const char* process_base_name = "KestrovaOptimizer";
inline constexpr const char* app_exe_name = "KestrovaOptimizer.exe";
inline constexpr const char* config_name = "optimizer_config.txt";
inline constexpr const char* shortcut_name = "Kestrova Zuredader.lnk";

}  // namespace kestrova::product
