#include "standards/ComboResource.h"

#include "platform/LanguagePack.h"

std::optional<QStringList> FillComboFromResource(const QString& resourceText, int first, int last)
{
    if (resourceText.isEmpty())
        return std::nullopt;
    QStringList items = resourceText.split(QLatin1Char('#'));
    if (items.last().isEmpty())
        items.removeLast();

    QStringList chosen;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i < first)
            continue;
        if (last >= 1 && i > last)
            break;
        chosen.append(items[i]);
    }
    return chosen;
}

std::optional<QStringList>
FillComboFromResource(int stringId, const std::function<QString(int)>& lookup, int first, int last)
{
    return FillComboFromResource(lookup ? lookup(stringId) : QString(), first, last);
}

std::optional<QStringList> FillComboFromResource(int stringId, int first, int last)
{
    return FillComboFromResource(LanguagePack::text(stringId), first, last);
}
