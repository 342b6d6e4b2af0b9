#include "core/desktop/dialog_layouts.h"

#include "core/desktop/controls.h"
#include "core/foundation/language.h"

namespace kestrova::desktop {
namespace {

ui::Text dialog_heading(std::string text) {
    return {.text = std::move(text), .font = ui::Font{"Helvetica", 16}};
}

ui::Text column_label(std::string text, int columns) {
    return {.text = std::move(text), .size = ui::Size{columns, 1}};
}

ui::Combo preset_combo(std::string key, const std::vector<std::string>& choices, int columns) {
    return {.key = std::move(key),
            .choices = choices,
            .default_value = choices.at(0),
            .size = ui::Size{columns, 1},
            .text_color = "white",
            .background_color = INPUT_BG_COLOR};
}

}  // namespace

ui::WindowDefinition plan_dialog_definition(const Application& app, const std::vector<std::string>& loss_names,
                                            const std::vector<std::string>& goal_names) {
    const std::string title = t(app, "manual.custom_engine.title");
    ui::Layout layout{
        {dialog_heading(title)},
        {ui::Text{t(app, "manual.custom_engine.prompt")}},
        {ui::HSeparator{}},
        {column_label(t(app, "manual.custom_engine.avg_ping"), 35),
         ui::Input{.key = "-CUSTOM_PING-", .default_text = "80", .size = ui::Size{15, 1}, .text_color = "white"}},
        {column_label(t(app, "manual.custom_engine.packet_loss"), 35), preset_combo("-CUSTOM_LOSS-", loss_names, 20)},
        {column_label(t(app, "manual.custom_engine.optimization_goal"), 35),
         preset_combo("-CUSTOM_GOAL-", goal_names, 30)},
        {ui::HSeparator{}},
        {ui::Text{.text = t(app, "manual.custom_engine.jitter_note"),
                  .font = ui::Font{"Helvetica", 9},
                  .text_color = "yellow"}},
        {ui::Button{t(app, "manual.custom_engine.btn_generate"), "-GENERATE_PLAN-"},
         ui::Button{t(app, "manual.custom_engine.btn_cancel")}},
    };
    return {.title = title, .layout = std::move(layout), .modal = true};
}

ui::WindowDefinition plan_preview_definition(const Application& app, const std::string& plan_text) {
    const std::string title = t(app, "manual.plan.title");
    ui::Layout layout{
        {dialog_heading(title)},
        {ui::Text{t(app, "manual.plan.confirm_prompt")}},
        {ui::Multiline{.default_text = plan_text,
                       .size = ui::Size{80, 20},
                       .font = ui::Font{"Courier New", 10},
                       .disabled = true}},
        {ui::Button{.text = t(app, "manual.plan.btn_apply"), .button_color = ui::ButtonColor{"white", "green"}},
         ui::Button{.text = t(app, "manual.plan.btn_return"), .button_color = ui::ButtonColor{"white", "red"}}},
    };
    return {.title = title, .layout = std::move(layout), .modal = true};
}

ui::WindowDefinition hotkey_editor_definition(const Application& app, const std::vector<std::string>& bindings,
                                              const std::vector<std::string>& action_names,
                                              const ui::Color& input_bg_color, const ui::Color& frame_bg_color) {
    ui::Layout layout{
        {ui::Text{t(app, "app.hotkeys.current")}},
        {ui::Listbox{.key = bindings_key, .items = bindings, .size = ui::Size{50, 6}}},
        {ui::Button{t(app, "app.hotkeys.remove_button"), "-REMOVE_HOTKEY-"}},
        {ui::HSeparator{}},
        {ui::Text{t(app, "app.hotkeys.add_new")}},
        {column_label(t(app, "app.hotkeys.action"), 10), ui::Combo{.key = action_key,
                                                                   .choices = action_names,
                                                                   .size = ui::Size{35, 1},
                                                                   .text_color = "white",
                                                                   .background_color = input_bg_color}},
        {column_label(t(app, "app.hotkeys.key"), 10),
         ui::Button{.text = capture_button_text, .key = capture_button_key, .size = ui::Size{15, 1}},
         ui::Text{.key = captured_text_key,
                  .size = ui::Size{20, 1},
                  .text_color = "yellow",
                  .background_color = frame_bg_color}},
        {ui::Button{t(app, "app.hotkeys.add_button"), "-ADD_HOTKEY-"}},
        {ui::HSeparator{}},
        {ui::Button{t(app, "app.hotkeys.save_button"), "-SAVE_HOTKEYS-"}},
    };
    return {.title = t(app, "app.hotkeys.title"), .layout = std::move(layout), .modal = true};
}

}  // namespace kestrova::desktop
