#pragma once
// Whether the window system lets a program place its top-level windows and
// learn where they are. X11 does; Wayland does not: there the compositor
// places every window, a window never learns its place (Qt reports 0, 0),
// and a move is ignored. Qt 6.4 names no platform capability for this (its
// platform integration's capabilities say nothing about placing top-level
// windows), so the platform's name decides.

#include <QGuiApplication>
#include <QString>

namespace varnelle {

inline bool WindowSystemHasPositions() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace varnelle
