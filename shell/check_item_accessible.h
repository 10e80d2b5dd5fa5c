#pragma once
// Menu items with a check mark, as screen readers see them. Qt's own menu
// item is marked checked when it is, but the bridge to the Linux screen
// readers (Qt 6.4) does not pass on that an unchecked one can be checked, so
// a screen reader says "checked" for the one and nothing for the other. This
// interface describes an unchecked item as "not checked", which the screen
// reader says after its name.

namespace varnelle {

// Registers the factory that gives every checkable menu action its
// interface; once.
void InstallCheckItemAccessibility();

}  // namespace varnelle
