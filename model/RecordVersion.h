#pragma once

#include <QtGlobal>

class Archive;

// Reads or writes the version word that starts every model record. Storing
// writes `current`; loading returns the stored version and throws
// ArchiveError(BadClass) when it is newer than `current`: the fields of a newer
// record are unknown, and reading it with the known layout would take the
// following bytes for the wrong fields.
quint16 SerializeRecordVersion(Archive& ar, quint16 current, const char* className);
