#pragma once
// The name window that asks a new record holder for a name.

#include <string>

class QWidget;

namespace varnelle {

// Shows the window modally with its top-left corner at the parent window's,
// the text box holding name, all selected. OK or Enter returns true with the
// text typed in name (UTF-8, uncut); the close box returns false and leaves
// name alone.
bool RunNameDialog(QWidget* parent, std::string& name);

}  // namespace varnelle
