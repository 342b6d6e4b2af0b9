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

/// The box that the widget of the element will have, before it is made.
Box unmade_box(Site site, const ui::Checkbox& checkbox);
Box unmade_box(Site site, const ui::Input& input);
Box unmade_box(Site site, const ui::Text& text);
Box unmade_box(Site site, const ui::Button& button);
Box unmade_box(Site site, const ui::ColorChooserButton& chooser);
Box unmade_box(Site site, const ui::Multiline& multiline);
Box unmade_box(Site site, const ui::Slider& slider);

/// Makes the widgets of a container's rows. Those of a page that is `shown_later` may be made only when it is first
/// shown.
using PageMaker = std::function<Page(const ui::Layout& layout, Rgb background, bool shown_later)>;

std::unique_ptr<Widget> make_widget(Site site, const ui::Frame& frame, const PageMaker& make_page);
std::unique_ptr<Widget> make_widget(Site site, const ui::TabGroup& group, const PageMaker& make_page);

}  // namespace kestrova::windows
