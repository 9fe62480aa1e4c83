#pragma once

class ArchiveClassRegistry;

// Registers every model class that project files and model records may hold, so
// that a loading archive can create them from their class tags.
void registerModelClasses(ArchiveClassRegistry& registry);
