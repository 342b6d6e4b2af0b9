#pragma once

// The modal windows that the main window opens.

#include <string>
#include <vector>

#include "core/foundation/application.h"

namespace kestrova::desktop {

/// The first of each list of choices is preset.
ui::WindowDefinition plan_dialog_definition(const Application& app, const std::vector<std::string>& loss_names,
                                            const std::vector<std::string>& goal_names);

ui::WindowDefinition plan_preview_definition(const Application& app, const std::string& plan_text);

inline constexpr const char* bindings_key = "-HOTKEY_LIST-";
inline constexpr const char* action_key = "-ACTION_COMBO-";
inline constexpr const char* capture_button_key = "-SET_KEY_BTN-";
inline constexpr const char* capture_button_text = "點此設定按鍵";
inline constexpr const char* captured_text_key = "-CAPTURED_KEY_TEXT-";

ui::WindowDefinition hotkey_editor_definition(const Application& app, const std::vector<std::string>& bindings,
                                              const std::vector<std::string>& action_names,
                                              const ui::Color& input_bg_color, const ui::Color& frame_bg_color);

}  // namespace kestrova::desktop
