#pragma once

class QLineEdit;

namespace tarvo {

// A single-line field of a dialog takes no control characters (line feed,
// carriage return, Ctrl-Z, tab...) nor line and paragraph separators: a
// paste or an input method's text has them dropped and keeps the rest, and
// keys that would type one do nothing. What the field was given to show is
// left as it is. Every text field of the dialogs goes through this, as the
// configuration file holds each value on a line of its own.
void takeNoControlCharacters(QLineEdit* field);

} // namespace tarvo
