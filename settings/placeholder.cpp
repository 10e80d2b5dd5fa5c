// Filled by the settings subsystem.
