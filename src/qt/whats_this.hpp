#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

class QWidget;

namespace tarvo {

// Popup and context help of a dialog: gives each control its help text and
// shows it through QWhatsThis for F1 (the control with the focus), Shift+F1,
// and the context-menu key or a right click on a control that has no context
// menu of its own. Several controls may share a text (a label and the field it
// names). The dialog must be the window that holds the controls.
void installWhatsThis(QWidget* dialog, std::initializer_list<std::pair<QWidget*, QString>> table);

} // namespace tarvo
