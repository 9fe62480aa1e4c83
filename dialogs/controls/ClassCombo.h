#pragma once

#include <QtGlobal>

class CADODatabase;
class QComboBox;
class QWidget;

// Fills a class combo with the partial-factor classes of one type of the
// standard (item data = class id); a combo left empty gets one empty item of
// data 0 and is disabled with its edit. `select` chooses the first item.
void FillClassCombo(QComboBox* combo, QWidget* edit, CADODatabase* db, qint32 language,
                    int standard, int type, bool select);
// Selects the item whose data is `classId`, searching from the last; item 0
// when none matches.
void SelectClass(QComboBox* combo, qint32 classId);
