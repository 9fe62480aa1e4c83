#include "platform/LanguagePack.h"

#include "platform/BoundedRead.h"
#include "platform/ResourceFileCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResource>

#include <algorithm>
#include <atomic>

namespace {

std::unique_ptr<LanguagePack>& installedPack()
{
    static std::unique_ptr<LanguagePack> pack;
    return pack;
}

// Each pack gets its own map root so that two packs (a reload, a test) never overlap.
QString nextRoot()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("/lang%1").arg(++counter);
}

// Tables are a few kilobytes; lists hold a few dozen entries.
constexpr qint64 kMaxTableSize = 4 * 1024 * 1024;
constexpr qsizetype kMaxListLength = 4096;

Error tableError(const QString& table, const QString& what, qint64 position = -1)
{
    return makeError(Error::BadFormat,
                     QStringLiteral("Language pack table %1: %2").arg(table, what), position);
}

// Reads a table whose keys are resource ids. A missing table is an empty one.
Result<QJsonObject> readIdTable(const QString& fileName, const QString& table)
{
    QFile file(fileName);
    if (!file.exists())
        return QJsonObject{};
    if (!file.open(QIODevice::ReadOnly))
        return tableError(table, QStringLiteral("cannot be read"));
    if (file.size() > kMaxTableSize)
        return tableError(table, QStringLiteral("is larger than %1 bytes").arg(kMaxTableSize));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return tableError(table, parseError.errorString(), parseError.offset);
    if (!doc.isObject())
        return tableError(table, QStringLiteral("is not an object of ids"));
    return doc.object();
}

// Resource ids are positive 16-bit numbers written as object keys.
std::optional<int> idFromKey(const QString& key)
{
    bool ok = false;
    const int id = key.toInt(&ok);
    if (!ok || id <= 0 || id > 0xFFFF)
        return std::nullopt;
    return id;
}

int idOf(const QJsonObject& o)
{
    return o.value(QStringLiteral("id")).toInt(0);
}

// A list of a table, refused when it is longer than any real one.
Result<QJsonArray> readList(const QJsonValue& value, const QString& table)
{
    const QJsonArray list = value.toArray();
    if (list.size() > kMaxListLength)
        return tableError(table,
                          QStringLiteral("a list is longer than %1 entries").arg(kMaxListLength));
    return list;
}

Result<MenuItemResource> readMenuItem(const QJsonValue& value, int depth)
{
    if (!value.isObject() || depth > 8)
        return tableError(QStringLiteral("menus"), QStringLiteral("bad menu item"));
    const QJsonObject o = value.toObject();
    MenuItemResource item;
    item.separator = o.value(QStringLiteral("separator")).toBool(false);
    item.text = o.value(QStringLiteral("text")).toString();
    item.id = idOf(o);
    const auto children = readList(o.value(QStringLiteral("items")), QStringLiteral("menus"));
    if (!children)
        return children.error();
    for (const QJsonValue& child : children.value()) {
        auto sub = readMenuItem(child, depth + 1);
        if (!sub)
            return sub.error();
        item.items.push_back(std::move(sub.value()));
    }
    if (!item.separator && item.id == 0 && item.items.empty())
        return tableError(QStringLiteral("menus"),
                          QStringLiteral("item \"%1\" has neither id nor items").arg(item.text));
    return item;
}

Result<MenuResource> readMenu(const QJsonValue& value)
{
    MenuResource menu;
    const auto items = readList(value, QStringLiteral("menus"));
    if (!items)
        return items.error();
    for (const QJsonValue& v : items.value()) {
        auto item = readMenuItem(v, 0);
        if (!item)
            return item.error();
        menu.items.push_back(std::move(item.value()));
    }
    return menu;
}

Result<std::vector<AcceleratorResource>> readAccelerators(const QJsonValue& value)
{
    const auto entries = readList(value, QStringLiteral("accelerators"));
    if (!entries)
        return entries.error();
    std::vector<AcceleratorResource> list;
    for (const QJsonValue& v : entries.value()) {
        const QJsonObject o = v.toObject();
        list.push_back({o.value(QStringLiteral("key")).toString(), idOf(o)});
    }
    return list;
}

Result<std::vector<ToolbarButtonResource>> readToolbar(const QJsonValue& value)
{
    const auto entries = readList(value, QStringLiteral("toolbars"));
    if (!entries)
        return entries.error();
    std::vector<ToolbarButtonResource> list;
    for (const QJsonValue& v : entries.value()) {
        const QJsonObject o = v.toObject();
        list.push_back({idOf(o), o.value(QStringLiteral("image")).toString(),
                        o.value(QStringLiteral("separator")).toBool(false),
                        o.value(QStringLiteral("placeholder")).toBool(false)});
    }
    return list;
}

} // namespace

LanguagePack::LanguagePack(QString path, QString root, QByteArray bytes)
    : m_path(std::move(path)), m_root(std::move(root)), m_bytes(std::move(bytes))
{
}

LanguagePack::~LanguagePack()
{
    if (m_registered)
        QResource::unregisterResource(resourceData(), m_root);
}

const uchar* LanguagePack::resourceData() const
{
    return reinterpret_cast<const uchar*>(m_bytes.constData());
}

Result<std::unique_ptr<LanguagePack>> LanguagePack::open(const QString& rccPath)
{
    const QFileInfo info(rccPath);
    if (rccPath.isEmpty() || !info.isFile())
        return makeError(Error::NotFound,
                         QStringLiteral("Language pack %1 not found").arg(rccPath));
    const QString path = info.absoluteFilePath();
    const auto notAPack = [&rccPath](const QString& why) {
        return makeError(Error::BadFormat,
                         QStringLiteral("%1 is not a language pack: %2").arg(rccPath, why));
    };
    // Qt's resource system trusts every offset of a registered file, so the file is
    // read once, checked whole, and the checked bytes are what gets registered.
    if (info.size() > ResourceFileCheck::kMaxFileSize)
        return notAPack(QStringLiteral("the file is too large"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(Error::Io, QStringLiteral("Cannot read %1").arg(rccPath));
    std::optional<QByteArray> whole = ReadAtMost(file, ResourceFileCheck::kMaxFileSize);
    if (!whole)
        return notAPack(QStringLiteral("the file is too large"));
    QByteArray bytes = std::move(*whole);
    if (const Result<void> sound = ResourceFileCheck::Check(bytes); !sound)
        return notAPack(sound.error().message);
    std::unique_ptr<LanguagePack> pack(new LanguagePack(path, nextRoot(), std::move(bytes)));
    if (!QResource::registerResource(pack->resourceData(), pack->m_root))
        return notAPack(QStringLiteral("the resource system refused it"));
    pack->m_registered = true;
    auto read = pack->readTables();
    if (!read)
        return read.error();
    return pack;
}

Result<void> LanguagePack::readTables()
{
    auto strings = readIdTable(resourcePath(QStringLiteral("strings.json")), "strings");
    auto menus = readIdTable(resourcePath(QStringLiteral("menus.json")), "menus");
    auto accels = readIdTable(resourcePath(QStringLiteral("accelerators.json")), "accelerators");
    auto toolbars = readIdTable(resourcePath(QStringLiteral("toolbars.json")), "toolbars");
    for (const auto* r : {&strings, &menus, &accels, &toolbars})
        if (!r->ok())
            return r->error();

    for (auto it = strings.value().begin(); it != strings.value().end(); ++it)
        if (auto id = idFromKey(it.key()))
            m_strings.insert(*id, it.value().toString());
    for (auto it = menus.value().begin(); it != menus.value().end(); ++it) {
        auto id = idFromKey(it.key());
        auto menu = readMenu(it.value());
        if (!menu)
            return menu.error();
        if (id)
            m_menus[*id] = std::move(menu.value());
    }
    for (auto it = accels.value().begin(); it != accels.value().end(); ++it) {
        auto list = readAccelerators(it.value());
        if (!list)
            return list.error();
        if (auto id = idFromKey(it.key()))
            m_accelerators[*id] = std::move(list.value());
    }
    for (auto it = toolbars.value().begin(); it != toolbars.value().end(); ++it) {
        auto list = readToolbar(it.value());
        if (!list)
            return list.error();
        if (auto id = idFromKey(it.key()))
            m_toolbars[*id] = std::move(list.value());
    }
    return {};
}

QString LanguagePack::resourcePath(const QString& relative) const
{
    return QLatin1Char(':') + m_root + QLatin1Char('/') + relative;
}

LanguagePack* LanguagePack::current()
{
    return installedPack().get();
}

void LanguagePack::install(std::unique_ptr<LanguagePack> pack)
{
    installedPack() = std::move(pack);
}

void LanguagePack::uninstall()
{
    installedPack().reset();
}

QString LanguagePack::text(int id)
{
    const LanguagePack* pack = current();
    return pack ? pack->string(id) : QString();
}

std::vector<int> LanguagePack::stringIds() const
{
    std::vector<int> ids(m_strings.keyBegin(), m_strings.keyEnd());
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<QByteArray> LanguagePack::dialogTemplate(int id) const
{
    QFile file(resourcePath(QStringLiteral("dialogs/%1.ui").arg(id)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool LanguagePack::hasDialogTemplate(int id) const
{
    return QFile::exists(resourcePath(QStringLiteral("dialogs/%1.ui").arg(id)));
}

const MenuResource* LanguagePack::menu(int id) const
{
    const auto it = m_menus.find(id);
    return it == m_menus.end() ? nullptr : &it->second;
}

const std::vector<AcceleratorResource>* LanguagePack::accelerators(int id) const
{
    const auto it = m_accelerators.find(id);
    return it == m_accelerators.end() ? nullptr : &it->second;
}

const std::vector<ToolbarButtonResource>* LanguagePack::toolbar(int id) const
{
    const auto it = m_toolbars.find(id);
    return it == m_toolbars.end() ? nullptr : &it->second;
}

std::vector<int> LanguagePack::menuIds() const
{
    std::vector<int> ids;
    for (const auto& entry : m_menus)
        ids.push_back(entry.first);
    return ids;
}

QString LanguagePack::imagePath(const QString& name) const
{
    return resourcePath(QStringLiteral("images/") + name);
}

bool LanguagePack::hasImage(const QString& name) const
{
    return !name.isEmpty() && QFile::exists(imagePath(name));
}

QByteArray LanguagePack::versionBlock() const
{
    QFile file(resourcePath(QStringLiteral("version.json")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
