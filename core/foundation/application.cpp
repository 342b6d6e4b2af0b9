#include "core/foundation/application.h"

#include "core/foundation/folders.h"

namespace kestrova {

Application::Application(Machine& tuned, ui::Toolkit& windows, Keyboard* keys,
                         std::function<Program()> describe_program)
    : machine(tuned),
      toolkit(windows),
      keyboard(keys),
      program(std::move(describe_program)),
      folders(find_folders_without_the_shell(machine, program())) {
    load_private_font(machine, folders.get().FONT_FILE);
}

}  // namespace kestrova
