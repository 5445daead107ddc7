#include "foundation/collections/ClassHashTables.h"
#include "foundation/collections/HashMap.h"
#include "support/Testing.h"

namespace norvel {

TEST(HashString, QueryKeepsFirstInsertionOrderAndHidesBookkeeping) {
    THashString params{{"FC", "10"}, {"history_off", "1"}, {"SF", "%90V"}, {"access_date", "1"}, {"History_Off", "x"}};
    params.Put("FC", "20");
    EXPECT_EQ(params.ToQueryString(), "FC=20&SF=%90V&History_Off=x");
    EXPECT_EQ(params.GetKeyAt(2), "SF");
    EXPECT_EQ(params.GetKeyAt(5), "");
    EXPECT_EQ((THashString{{"history_file_name", "a"}}).ToQueryString(), "");
}

TEST(HashString, EmptyKeysAppendAndMissingOnesReadEmpty) {
    const THashString table{{"", "first"}, {"", "second"}};
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.Get(""), "first");
    EXPECT_EQ(table.Get("absent"), "");
    EXPECT_EQ(HashStringGet(std::nullopt, "SC"), "");
}

TEST(ChainedHashTable, HashesTheCp932Bytes) {
    EXPECT_EQ(Hash(""), 0u);
    EXPECT_EQ(Hash("AB"), 326u);
    EXPECT_EQ(Hash("新"), (0x90u << 2) ^ 0x56u);
    EXPECT_EQ(Hash("A" + QString(16, QChar(0))), 65u); // a full turn of the rotation
}

TEST(ChainedHashTable, ListsKeysByBucketNewestFirst) {
    TStrHashTable table(2);
    for (const char* key : {"a", "b", "c"})
        table.Put(key, "old");
    EXPECT_EQ(table.Put("a", "new"), "old");
    EXPECT_EQ(table.GetKeys(), QStringList({"b", "c", "a"}));
    EXPECT_EQ(table.GetValue("a"), "new");
    EXPECT_FALSE(table.Replace("d", "x"));
    EXPECT_EQ(TIntHashTable(4).GetValue("d"), 0);
}

} // namespace norvel
