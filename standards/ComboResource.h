#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The items of a combo box kept in one string of the language pack, each item
// followed by "#" ("Circular#Polygonal#Both#"). Items are numbered from 0; an
// empty remainder after the last "#" is no item, while an empty item between two
// "#" is one. The items taken are those numbered first or more and, when last is
// 1 or more, last or less (last below 1: every item from first on).
//
// Gives nothing when the string is empty or missing: the widget side then adds
// nothing and reports 0, as the callers expect.
std::optional<QStringList> FillComboFromResource(const QString& resourceText, int first, int last);

// The same for a string id looked up through lookup; a missing string is an
// empty text.
std::optional<QStringList>
FillComboFromResource(int stringId, const std::function<QString(int)>& lookup, int first, int last);

// The same for a string id of the current language pack (none installed: nothing).
std::optional<QStringList> FillComboFromResource(int stringId, int first, int last);
