#pragma once

// The widget of each kind of element.

#include "platform/windows/toolkit/widgets/widget.h"

namespace kestrova::windows {

std::unique_ptr<Widget> make_widget(Site site, const ui::Text& text);
std::unique_ptr<Widget> make_widget(Site site, const ui::Button& button);
std::unique_ptr<Widget> make_widget(Site site, const ui::ColorChooserButton& chooser);
std::unique_ptr<Widget> make_widget(Site site, const ui::Checkbox& checkbox);
std::unique_ptr<Widget> make_widget(Site site, const ui::Input& input);
std::unique_ptr<Widget> make_widget(Site site, const ui::Multiline& multiline);
std::unique_ptr<Widget> make_widget(Site site, const ui::Listbox& listbox);
std::unique_ptr<Widget> make_widget(Site site, const ui::Combo& combo);
std::unique_ptr<Widget> make_widget(Site site, const ui::Slider& slider);
std::unique_ptr<Widget> make_widget(Site site, const ui::HSeparator& separator);
std::unique_ptr<Widget> make_widget(Site site, const ui::Push& push);

/// Makes the widgets of a container's rows.
using PageMaker = std::function<Page(const ui::Layout& layout, Rgb background)>;

std::unique_ptr<Widget> make_widget(Site site, const ui::Frame& frame, const PageMaker& make_page);
std::unique_ptr<Widget> make_widget(Site site, const ui::TabGroup& group, const PageMaker& make_page);

}  // namespace kestrova::windows
