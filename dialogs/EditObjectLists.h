#pragma once

class CADODatabase;
class CTolvenhartDoc;
class QWidget;

// Runs the editing dialog of one of the document's object lists, chosen by its
// command id (soils, strata, water lines, forces, surcharges, ties), on the
// document's own lists. True when the dialog changed the list; the document
// then rebuilds its section and updates its views.
bool EditObjectList(CTolvenhartDoc& doc, int commandId, QWidget* parent,
                    CADODatabase* database = nullptr);
