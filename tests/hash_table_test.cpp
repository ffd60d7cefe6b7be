/*
 * Checks the hash table by running it beside a model whose answers are known. One test sends
 * random inserts and erases of colliding integer keys to both the table and a std::set, then
 * compares size, count and find for the whole key range after each step. The other fills a string
 * set far enough to force growth, removes half of it and checks which names are left.
 */
#include <svg_writer/detail/hash_table.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Hashes that crowd into a few runs of slots, one of them across the end of
// the slots, where an erase that moves the wrong slot back loses an entry.
struct CrowdedKeys {
    static int keyOf(int entry) { return entry; }
    // Yields just five values, 13, 16, 19, 22 and 25, so the 61 keys used below pile up twelve or
    // thirteen to a value. Key 7, for example, gives 2 * 3 + 13 = 19. Keys must not be negative,
    // or the conversion would wrap.
    static std::size_t hashOf(int key) { return static_cast<std::size_t>(key % 5) * 3 + 13; }
    static bool matches(int entry, int key) { return entry == key; }
};

using CrowdedTable = svg::detail::HashTable<int, CrowdedKeys>;

// Returns void because the ASSERT macros need that. Absent keys are looked up too, so an erased
// entry that lingers is noticed as well as one that got lost.
void expectSame(CrowdedTable const& table, std::set<int> const& expected, int largest_key) {
    ASSERT_EQ(table.size(), expected.size());
    for (int key = 0; key <= largest_key; ++key) {
        bool const kept = expected.count(key) != 0;
        ASSERT_EQ(table.count(key), kept ? 1u : 0u) << "key " << key;
        if (kept) {
            ASSERT_EQ(*table.find(key), key);
        }
    }
}

TEST(HashTable, AgreesWithASetThroughInsertsAndErasesOfCollidingKeys) {
    constexpr int largest_key = 60;
    // The seeds are fixed, so the seed and step in a failure message lead back to the same
    // sequence.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> keys(0, largest_key);
        CrowdedTable table;
        std::set<int> expected;
        for (int step = 0; step < 400; ++step) {
            int const key = keys(random);
            // About one step in three erases, which settles at roughly 40 of the 61 keys present.
            // Inserts of existing keys and erases of missing ones therefore both occur often.
            if (random() % 3 == 0) {
                ASSERT_EQ(table.erase(key), expected.erase(key)) << "seed " << seed << " step " << step;
            } else {
                bool const added = expected.insert(key).second;
                // For a key already present, inserted is false and entry must still lead to the
                // stored value.
                auto const [entry, inserted] = table.insert(key);
                ASSERT_EQ(inserted, added) << "seed " << seed << " step " << step;
                ASSERT_EQ(*entry, key);
            }
            expectSame(table, expected, largest_key);
        }
    }
}

TEST(HashTable, StringsStayFoundAsTheTableGrowsAndShrinks) {
    svg::detail::StringSet ids;
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) names.push_back("id" + std::to_string(i));
    for (std::string const& name : names) EXPECT_TRUE(ids.insert(name).second);
    // The second pass runs after all the growth, so a name misplaced when the table was enlarged
    // would be accepted again here.
    for (std::string const& name : names) EXPECT_FALSE(ids.insert(name).second) << name;
    EXPECT_EQ(ids.size(), names.size());
    // Every other one out: each erase moves the last entry into the hole.
    for (std::size_t i = 0; i < names.size(); i += 2) EXPECT_EQ(ids.erase(names[i]), 1u) << names[i];
    // Even positions were erased, so the expected count is i % 2: 0 for "id4", 1 for "id5".
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ids.count(names[i]), i % 2) << names[i];
    EXPECT_EQ(ids.erase("id0"), 0u);
    EXPECT_EQ(ids.count(""), 0u);
    EXPECT_EQ(ids.find("id1")->size(), 3u);
}

}  // namespace
