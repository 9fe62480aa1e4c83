#pragma once

#include <QtGlobal>

class CADODatabase;
class CTolvenhartDoc;
class OSearch;
class Prompter;

// The partial-factor map of an analysis: for every class id the project and the
// analysis use, the factor ("Moltiplicatore") of the analysis's load combination,
// 1.0 for a class the combination does not list.
namespace FactorMap {

// Fills `search.FactorMap` afresh and makes it the document's current map.
// Without a standard the document has no current map and every factor is 1.0.
// Returns 1 on success; 0 after a warning (a force, tie, surcharge or soil
// without class, or no load combination), with the map partly filled and no
// factor read.
int BuildFactorMap(CTolvenhartDoc& doc, OSearch& search, CADODatabase& db, Prompter* prompter);

// The factor of a class for the deck writers: 1.0, or the current map's value
// when the document has a standard and a map that holds the class.
float FactorOf(const CTolvenhartDoc& doc, qint32 classId);

} // namespace FactorMap
