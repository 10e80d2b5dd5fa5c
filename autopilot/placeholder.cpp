// Filled by the autopilot subsystem.
