#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Physics/PairTable.h"

namespace
{
using Table = PairTable<int>;

// Every key of the reference is found with its value, and a few absent keys are not.
void ExpectSame(const Table& table, const std::map<Table::Key, int*>& reference, std::uint64_t range)
{
    for (std::uint64_t a = 0; a < range; ++a)
    {
        for (std::uint64_t b = a; b < range; ++b)
        {
            const auto held = reference.find(Table::Key(a, b));
            EXPECT_EQ(table.Find(Table::Key(a, b)), held != reference.end() ? held->second : nullptr)
                << "key (" << a << ", " << b << ")";
        }
    }
    std::size_t visited = 0;
    table.ForEach([&visited](const int&) { ++visited; });
    EXPECT_EQ(visited, reference.size());
}

// Inserts and erases in a pseudo-random order over a small key range, so that runs form, wrap
// round the end of the table and are closed up by erasures in every position; the table grows
// several times on the way. It always agrees with an ordered map.
TEST(PairTable, AgreesWithAMapThroughGrowthAndErasure)
{
    constexpr std::uint64_t kRange = 40;  // 820 keys: the table grows from 64 slots to 2048
    std::vector<std::unique_ptr<int>> values;
    std::map<Table::Key, int*> reference;
    Table table;
    std::uint64_t state = 12345;
    const auto next = [&state]()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    };
    for (int round = 0; round < 6000; ++round)
    {
        std::uint64_t a = next() % kRange;
        std::uint64_t b = next() % kRange;
        if (a > b)
            std::swap(a, b);
        const Table::Key key(a, b);
        // Mostly inserts at first, mostly erasures later, so the table fills and empties.
        const bool insert = next() % 100 < (round < 3000 ? 75u : 25u);
        if (insert)
        {
            int*& slot = table.Insert(key);
            if (slot == nullptr)
            {
                values.push_back(std::make_unique<int>(round));
                slot = values.back().get();
                reference[key] = slot;
            }
            EXPECT_EQ(slot, reference[key]);
        }
        else
        {
            table.Erase(key);
            reference.erase(key);
        }
        if (round % 500 == 499)
            ExpectSame(table, reference, kRange);
    }
    ExpectSame(table, reference, kRange);

    table.Clear();
    reference.clear();
    ExpectSame(table, reference, kRange);
    table.Erase(Table::Key(1, 2));  // absent: nothing happens
    EXPECT_EQ(table.Find(Table::Key(1, 2)), nullptr);
}

TEST(PairTable, AnEmptyTableFindsNothingAndErasesNothing)
{
    Table table;
    EXPECT_EQ(table.Find(Table::Key(0, 0)), nullptr);
    table.Erase(Table::Key(0, 0));
    table.PrefetchHome(Table::Key(3, 4));
    int value = 7;
    table.Insert(Table::Key(0, 0)) = &value;
    EXPECT_EQ(table.Find(Table::Key(0, 0)), &value);
    EXPECT_EQ(table.Find(Table::Key(0, 1)), nullptr);
}
}  // namespace
