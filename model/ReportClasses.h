#pragma once

#include <QString>
#include <QtGlobal>

#include <map>

// What the report writers of the model classes share: the report text engine
// (reports/OStack) and the description of each partial-factor class by its id,
// in the report language.
class OStack;
using ClassDescriptions = std::map<qint32, QString>;
