#pragma once

#include <functional>

#include "core/ui/menu_bars.h"

class QLayout;
class QMenuBar;
class QWidget;

namespace quorvane::purchasing {

/// Puts the picker menu bar `vendor_genmenu` (object name "vendor_genmenu") on a form's
/// layout: "File" with "Exit", which runs `exitForm` (the form's exit_form), "Edit" with
/// Cut, Copy and Paste on the widget that has the focus, and "Help" with "Table of
/// Contents", "Info / Special Offers" and "About", each running `help` with its module's
/// name ("manual", "osmessod", "about"); ALT+F, ALT+E and ALT+H open the pads.
///
/// The bar belongs to the form it is put on and its entries call only that form's
/// operations: when the form closes, the bar goes with it, and the screen below is left
/// with its own bar in force again, whatever it was.
QMenuBar* vendor_genmenu(QWidget& form, QLayout& layout, core::MenuAction exitForm,
                         const std::function<void(const char* module)>& help);

}  // namespace quorvane::purchasing
