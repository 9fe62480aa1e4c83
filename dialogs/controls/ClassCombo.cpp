#include "dialogs/controls/ClassCombo.h"

#include "standards/CADODatabase.h"
#include "standards/tables/TClassiMoltiplicatori.h"

#include <QComboBox>

void FillClassCombo(QComboBox* combo, QWidget* edit, CADODatabase* db, qint32 language,
                    int standard, int type, bool select)
{
    if (!combo)
        return;
    combo->clear();
    if (db && standard != 0) {
        TClassiMoltiplicatori table(*db);
        if (table.Open(table.FormatSelect(language, standard, type))) {
            for (; !table.IsEof(); table.MoveNext()) {
                QString text;
                qint32 id = 0;
                table.GetFieldValue(QStringLiteral("Descrizione"), text);
                table.GetFieldValue(QStringLiteral("ID Classe"), id);
                combo->addItem(text, id);
            }
            table.Close();
        }
    }
    if (combo->count() == 0) {
        combo->addItem(QString(), 0);
        combo->setEnabled(false);
        if (edit)
            edit->setEnabled(false);
    }
    combo->setCurrentIndex(select ? 0 : -1);
}

void SelectClass(QComboBox* combo, qint32 classId)
{
    if (!combo)
        return;
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i).toInt() == classId) {
            combo->setCurrentIndex(i);
            return;
        }
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}
