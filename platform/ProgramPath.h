#pragma once

#include <QString>

// The absolute, clean path of a program named by a setting: backslashes become
// slashes, a relative setting is taken from baseFolder. Empty for an empty setting.
QString AbsoluteProgramPath(const QString& setting, const QString& baseFolder);
