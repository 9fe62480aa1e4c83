/*
 * Sets the two global language ids from table Lingua. LoadLanguageIds matches the report and
 * user-interface descriptions read from the user's profile. LoadInstalledLanguageIds then fills
 * whichever id is still 0 from the installed language. Both open the table, search it only when it
 * is not at BOF, and close it again.
 */
#include "standards/LanguageIds.h"

#include "standards/Settings.h"
#include "standards/SettingsStore.h"
#include "standards/tables/TLingua.h"

namespace {

QString profileString(const SettingsStore& store, const char* section, const char* name)
{
    return store
        .readString(SettingsStore::Scope::User, profileSectionToGroup(QString::fromLatin1(section)),
                    QString::fromLatin1(name))
        .value_or(QString());
}

// Writes id only when a row's "Descrizione" equals the description, so a failed search leaves the
// caller's value untouched.
void findLanguageId(TLingua& table, const QString& description, qint32& id)
{
    DbValue value;
    value.kind = DbValue::Kind::Text;
    value.text = description;
    if (table.FindFirst(QStringLiteral("Descrizione"), value))
        table.GetFieldValue(QStringLiteral("ID Lingua"), id);
}

} // namespace

void LoadLanguageIds(const SettingsStore& store, CADODatabase& database)
{
    const QString report = profileString(store, "Gravolux\\Settings", "Language");
    const QString userInterface = profileString(store, "Gravolux\\Language", "Language");

    TLingua table(database);
    if (!table.OpenDefault(CADORecordset::openUnknown))
        return;
    if (!table.IsBof()) {
        findLanguageId(table, report, g_ReportLanguageId);
        findLanguageId(table, userInterface, g_LanguageId);
    }
    table.Close();
}

void LoadInstalledLanguageIds(CADODatabase& database, const QString& installedLanguage)
{
    // When both ids are already known there is nothing to fill, and the table is not even opened.
    if (g_ReportLanguageId != 0 && g_LanguageId != 0)
        return;
    TLingua table(database);
    if (!table.OpenDefault(CADORecordset::openUnknown))
        return;
    qint32 id = 0;
    if (!table.IsBof())
        findLanguageId(table, installedLanguage, id);
    table.Close();
    if (id == 0)
        return;
    if (g_ReportLanguageId == 0)
        g_ReportLanguageId = id;
    if (g_LanguageId == 0)
        g_LanguageId = id;
}
