/*
 * Checks the rules of an entity store whose handles pair a slot with a generation: stale and null
 * handles, slot reuse, query order and matching, and what may change while a query runs. Tests
 * spawn entities with small components, then read them back by handle or through each and query.
 * Slots are recycled, so the generation is what tells a dead entity's handle from its successor's.
 */
#include "lumora/entity_store.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using lumora::Entity;
using lumora::EntityStore;

struct Health {
    int points = 0;
};
struct Name {
    std::string text;
};

TEST(EntityStore, StaleHandleFailsEveryLookupEvenAfterItsSlotIsReused) {
    EntityStore store;
    const Entity old = store.spawn_with(Health{3}, Name{"old"});
    ASSERT_TRUE(store.despawn(old));
    const Entity reused = store.spawn_with(Health{7});
    // Same slot, different generation: without both, the lookups below would not exercise a stale
    // handle.
    ASSERT_EQ(reused.slot(), old.slot());
    ASSERT_NE(reused.generation(), old.generation());

    EXPECT_FALSE(store.contains(old));
    EXPECT_EQ(store.get<Health>(old), nullptr);
    EXPECT_FALSE(store.has<Name>(old));
    EXPECT_FALSE(store.remove<Health>(old).has_value());
    EXPECT_FALSE(store.insert(old, Name{"ghost"}));
    EXPECT_FALSE(store.despawn(old));
    // The new entity kept its own component and gained nothing through the stale handle.
    EXPECT_EQ(store.get<Health>(reused)->points, 7);
    EXPECT_FALSE(store.has<Name>(reused));
}

TEST(EntityStore, NullHandleNamesNothing) {
    EntityStore store;
    // Occupies a slot, so the null handle is tried against a store that has something to find.
    store.spawn_with(Health{1});
    EXPECT_FALSE(store.contains(Entity{}));
    EXPECT_EQ(store.get<Health>(Entity{}), nullptr);
}

TEST(EntityStore, QueriesVisitEntitiesInSlotOrderWithFreedSlotsReusedNewestFirst) {
    EntityStore store;
    std::vector<Entity> spawned;
    for (int i = 0; i < 5; ++i) spawned.push_back(store.spawn_with(Health{i}));
    ASSERT_TRUE(store.despawn(spawned[1]));
    ASSERT_TRUE(store.despawn(spawned[3]));
    // Slot 3 was freed last, so it is taken first; slot 1 next; then a new slot 5.
    const Entity a = store.spawn_with(Health{30});
    const Entity b = store.spawn_with(Health{10});
    const Entity c = store.spawn_with(Health{50});
    EXPECT_EQ(a.slot(), 3u);
    EXPECT_EQ(b.slot(), 1u);
    EXPECT_EQ(c.slot(), 5u);

    std::vector<int> seen;
    store.each<Health>([&](Entity, Health& h) { seen.push_back(h.points); });
    // Values follow slots 0 to 5, not spawn order: 30 was spawned before 10 but sits in slot 3,
    // after slot 1.
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 2, 30, 4, 50}));
}

TEST(EntityStore, QueryMatchesOnlyEntitiesWithEveryComponent) {
    EntityStore store;
    const Entity both = store.spawn_with(Health{1}, Name{"both"});
    store.spawn_with(Health{2});
    store.spawn_with(Name{"name only"});
    EXPECT_EQ((store.query<Health, Name>()), std::vector<Entity>{both});
    EXPECT_EQ(store.query<Health>().size(), 2u);

    int visits = 0;
    // Components arrive by reference, so the writes made here land in the store, as the lookup
    // after the loop confirms.
    store.each<Health, Name>([&](Entity e, Health& h, Name& n) {
        EXPECT_EQ(e, both);
        h.points = 42;
        n.text = "changed";
        ++visits;
    });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(store.get<Health>(both)->points, 42);
}

TEST(EntityStore, RemovingAComponentKeepsTheOthersInPlace) {
    EntityStore store;
    const Entity a = store.spawn_with(Health{1});
    const Entity b = store.spawn_with(Health{2});
    const Entity c = store.spawn_with(Health{3});
    // The removed value is handed back. The entity stays alive without it, so a second removal
    // yields an empty result.
    EXPECT_EQ(store.remove<Health>(a)->points, 1);
    EXPECT_EQ(store.get<Health>(b)->points, 2);
    EXPECT_EQ(store.get<Health>(c)->points, 3);
    EXPECT_TRUE(store.contains(a));
    EXPECT_FALSE(store.remove<Health>(a).has_value());
}

TEST(EntityStore, ReserveIsAllowedDuringAQueryAndReplacingAComponentToo) {
    EntityStore store;
    store.spawn_with(Health{1});
    store.spawn_with(Health{2});
    std::vector<Entity> reserved;
    store.each<Health>([&](Entity e, Health&) {
        reserved.push_back(store.reserve());
        // Each entity already has a Health, so this overwrites a value and does not alter which
        // components it has. A failed ASSERT leaves just the lambda, not the test.
        ASSERT_TRUE(store.insert(e, Health{9}));
    });
    ASSERT_EQ(reserved.size(), 2u);
    for (Entity e : reserved) EXPECT_TRUE(store.contains(e));
    for (Entity e : store.query<Health>()) EXPECT_EQ(store.get<Health>(e)->points, 9);
    // Two spawned plus two reserved: a reserved entity counts and is contained even before it has
    // a component.
    EXPECT_EQ(store.size(), 4u);
}

// Despawning the entity being visited ends the process with code 1, not with a false result as a
// stale handle gives. EXPECT_EXIT confines that to a child process.
TEST(EntityStoreDeathTest, StructuralChangeDuringAQueryStopsTheProgram) {
    EXPECT_EXIT(
        {
            EntityStore store;
            const Entity e = store.spawn_with(Health{1});
            store.each<Health>([&](Entity, Health&) { (void)store.despawn(e); });
        },
        testing::ExitedWithCode(1), "during a query");
}

}  // namespace
