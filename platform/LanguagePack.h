#pragma once

#include "platform/PackResources.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// A language pack: one binary resource file (<Language>.rcc) holding the texts,
// dialog templates, menus, accelerators, toolbars, images and version block of
// the user interface in one language. Opening registers the file with Qt's
// resource system under a root of its own; destroying the pack unregisters it.
//
// Layout inside the file: strings.json (string id -> text), menus.json,
// accelerators.json, toolbars.json (resource id -> list), dialogs/<id>.ui,
// images/<name>, version.json.
class LanguagePack
{
public:
    // Opens and checks the pack. Fails with NotFound when the file is missing,
    // BadFormat when it is no sound resource file (see ResourceFileCheck) or one of
    // its tables cannot be read or is beyond any real size. The file is read once:
    // what is registered is the checked copy held by the pack.
    static Result<std::unique_ptr<LanguagePack>> open(const QString& rccPath);

    ~LanguagePack();
    LanguagePack(const LanguagePack&) = delete;
    LanguagePack& operator=(const LanguagePack&) = delete;

    // The pack every dialog, menu and message of the program is built from;
    // null while none is installed. install() replaces (and frees) the previous one.
    static LanguagePack* current();
    static void install(std::unique_ptr<LanguagePack> pack);
    static void uninstall();
    // A string of the current pack; empty when no pack is installed or it lacks the id.
    static QString text(int id);

    const QString& path() const { return m_path; }

    // The text of a string id; empty when the pack has none.
    QString string(int id) const { return m_strings.value(id); }
    bool hasString(int id) const { return m_strings.contains(id); }
    std::vector<int> stringIds() const;

    // The Qt Designer form of a dialog template; nothing when the pack has none.
    std::optional<QByteArray> dialogTemplate(int id) const;
    bool hasDialogTemplate(int id) const;

    // Menus, accelerator tables and toolbars by resource id; null or empty when absent.
    const MenuResource* menu(int id) const;
    const std::vector<AcceleratorResource>* accelerators(int id) const;
    const std::vector<ToolbarButtonResource>* toolbar(int id) const;
    std::vector<int> menuIds() const;

    // Resource path of an image of the pack (":/..."), for QIcon and QPixmap.
    QString imagePath(const QString& name) const;
    bool hasImage(const QString& name) const;

    // The raw version block (version.json); empty when the pack has none.
    QByteArray versionBlock() const;

private:
    LanguagePack(QString path, QString root, QByteArray bytes);
    const uchar* resourceData() const;
    QString resourcePath(const QString& relative) const;
    Result<void> readTables();

    QString m_path;
    QString m_root;     // map root of this pack in the resource tree, e.g. "/lang3"
    QByteArray m_bytes; // the registered file; never changed while registered
    bool m_registered = false;
    QHash<int, QString> m_strings;
    std::map<int, MenuResource> m_menus;
    std::map<int, std::vector<AcceleratorResource>> m_accelerators;
    std::map<int, std::vector<ToolbarButtonResource>> m_toolbars;
};
