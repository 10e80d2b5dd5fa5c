// Filled by the input subsystem.
