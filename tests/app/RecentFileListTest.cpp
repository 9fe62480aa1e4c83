/*
 * Checks a recent-file list of four entries: newest first, a re-added name moved to the front,
 * duplicates dropped.
 */
#include "app/RecentFileList.h"

#include <gtest/gtest.h>

TEST(RecentFileList, KeepsTheNewestFourWithoutDuplicates)
{
    RecentFileList list(4);
    for (const char* f : {"a", "b", "c", "d", "e"})
        list.add(QString::fromLatin1(f));
    EXPECT_EQ(list.files(), (QStringList{"e", "d", "c", "b"}));
    list.add(QStringLiteral("c"));
    EXPECT_EQ(list.files(), (QStringList{"c", "e", "d", "b"}));
    // An empty name is not added, as the three entries left after removing "e" show.
    list.add(QString());
    list.remove(QStringLiteral("e"));
    EXPECT_EQ(list.files(), (QStringList{"c", "d", "b"}));
    list.setFiles({"x", "y", "x", "z", "w", "v"});
    EXPECT_EQ(list.files(), (QStringList{"x", "y", "z", "w"}));
}
