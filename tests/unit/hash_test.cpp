// The hash table: case folding, replacing and removing entries, and the resize checks,
// also on the reserved-word table as start-up builds it.
#include <gtest/gtest.h>

#include "fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "source/hash.h"
#include "source/source.h"

namespace {

// A table that is destroyed at the end of the test.
using Table = std::unique_ptr<HashTable, decltype(&hashDestroy)>;
Table makeTable(uint32_t flags) { return Table(hashCreate(flags), hashDestroy); }

// djb2 over the upper-case bytes: ((5381 * 33 + 'A') * 33 + 'B').
constexpr uint32_t HASH_OF_AB = (5381u * 33u + 'A') * 33u + 'B';

TEST(Hash, CaseFoldingOnlyInCaseInsensitiveTables) {
  Table folded = makeTable(HASH_CASE_INSENSITIVE);
  Table exact = makeTable(0);
  EXPECT_EQ(HASH_OF_AB, folded->hashOf("ab"));
  EXPECT_EQ(folded->hashOf("While"), folded->hashOf("wHILE"));
  EXPECT_NE(exact->hashOf("While"), exact->hashOf("wHILE"));
  EXPECT_EQ(HASH_OF_AB, exact->hashOf("AB"));

  hashInsert(folded.get(), hashOwned("While"), hashInteger(55));
  hashInsert(exact.get(), hashOwned("While"), hashInteger(55));
  const char* spellings[] = {"while", "WHILE", "While", "wHiLe"};
  for (const char* s : spellings) {
    EXPECT_EQ(55, hashLookupInt(folded.get(), s)) << s;
    EXPECT_EQ(std::string_view(s) == "While" ? 55 : 0, hashLookupInt(exact.get(), s)) << s;
  }
  EXPECT_EQ(0, hashLookupInt(folded.get(), "whilex"));
  EXPECT_EQ(0, hashLookupInt(folded.get(), "whil"));
  EXPECT_EQ(0, hashLookupInt(folded.get(), ""));
}

TEST(Hash, InsertReplacesAndRemoveUnlinks) {
  Table h = makeTable(HASH_CASE_INSENSITIVE);
  std::string borrowed = "borrowed";
  EXPECT_EQ(1, hashInsert(h.get(), hashOwned("alpha"), hashInteger(1)));
  EXPECT_EQ(1, hashInsert(h.get(), hashBorrowed(borrowed.c_str()), hashOwned("text value")));
  EXPECT_EQ(2, h->entries);

  // An existing key keeps its entry and takes the new value.
  hashInsert(h.get(), hashOwned("ALPHA"), hashInteger(7));
  EXPECT_EQ(2, h->entries);
  EXPECT_EQ(7, hashLookupInt(h.get(), "alpha"));

  // The key tag is part of the key: a borrowed key is not found as an owned one.
  EXPECT_EQ(nullptr, hashFind(h.get(), HASH_OWNED, "borrowed").entry);
  HashEntry* e = hashFind(h.get(), HASH_BORROWED, "BORROWED").entry;
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(borrowed.c_str(), e->key.u.string);
  EXPECT_STREQ("text value", e->value.u.string);
  EXPECT_EQ(0, hashLookupInt(h.get(), "borrowed", HASH_BORROWED));  // the value is no integer

  EXPECT_EQ(0, hashRemove(h.get(), HASH_OWNED, "missing"));
  EXPECT_EQ(0, hashRemove(h.get(), HASH_OWNED, "borrowed"));
  EXPECT_EQ(2, h->entries);
  EXPECT_EQ(1, hashRemove(h.get(), HASH_OWNED, "Alpha"));
  EXPECT_EQ(1, hashRemove(h.get(), HASH_BORROWED, "borrowed"));
  EXPECT_EQ(0, h->entries);
  EXPECT_EQ(0, h->usedBuckets);
  EXPECT_EQ(0, hashLookupInt(h.get(), "alpha"));
}

// Keys chained in one bucket: removing from the middle, the head and the tail keeps the
// others reachable and counts the bucket once.
TEST(Hash, RemoveWithinOneChain) {
  Table h = makeTable(0);
  // Find three keys of the same bucket.
  std::vector<std::string> keys;
  uint32_t bucket = h->hashOf("k0") & (h->size - 1);
  for (int i = 0; keys.size() < 3; ++i) {
    std::string k = "k" + std::to_string(i);
    if ((h->hashOf(k) & (h->size - 1)) == bucket) keys.push_back(k);
  }
  for (size_t i = 0; i < keys.size(); ++i)
    hashInsert(h.get(), hashOwned(keys[i].c_str()), hashInteger(int(i) + 1));
  EXPECT_EQ(1, h->usedBuckets);
  // The last inserted key sits at the head of the chain.
  EXPECT_EQ(nullptr, hashFind(h.get(), HASH_OWNED, keys[2]).previous);
  EXPECT_NE(nullptr, hashFind(h.get(), HASH_OWNED, keys[0]).previous);

  EXPECT_EQ(1, hashRemove(h.get(), HASH_OWNED, keys[1]));  // middle
  EXPECT_EQ(1, hashLookupInt(h.get(), keys[0]));
  EXPECT_EQ(3, hashLookupInt(h.get(), keys[2]));
  EXPECT_EQ(1, hashRemove(h.get(), HASH_OWNED, keys[2]));  // head
  EXPECT_EQ(1, hashLookupInt(h.get(), keys[0]));
  EXPECT_EQ(1, h->usedBuckets);
  EXPECT_EQ(1, hashRemove(h.get(), HASH_OWNED, keys[0]));  // the last one empties the bucket
  EXPECT_EQ(0, h->usedBuckets);
}

TEST(Hash, DuplicatesAllowedAddsEntries) {
  Table h = makeTable(HASH_DUPLICATES);
  hashInsert(h.get(), hashOwned("x"), hashInteger(1));
  hashInsert(h.get(), hashOwned("x"), hashInteger(2));
  EXPECT_EQ(2, h->entries);
  EXPECT_EQ(2, hashLookupInt(h.get(), "x"));  // the newer entry is at the head of the chain
}

// The checks come on the 18th, 35th and 52nd insert of a 32-bucket table; the one at the
// 52nd (51 entries, at least 32 + 3) doubles it. With 64 buckets the checks come every 17
// inserts (69th: 68 entries, below 64 + 6; 86th: 85 entries) and the 86th doubles again.
TEST(Hash, GrowsOnlyAtTheCheckThatFindsEnoughEntries) {
  Table h = makeTable(HASH_CASE_INSENSITIVE);
  for (int i = 1; i <= 100; ++i) {
    hashInsert(h.get(), hashOwned(("w" + std::to_string(i)).c_str()), hashInteger(i));
    EXPECT_EQ(i <= 51 ? 32u : i <= 85 ? 64u : 128u, h->size) << "after insert " << i;
  }
  for (int i = 1; i <= 100; ++i) EXPECT_EQ(i, hashLookupInt(h.get(), "W" + std::to_string(i)));
  int used = 0;
  for (uint32_t b = 0; b < h->size; ++b) used += h->tab[b] != nullptr;
  EXPECT_EQ(used, h->usedBuckets);
}

TEST(Hash, ShrinksButNeverBelow32Buckets) {
  Table h = makeTable(0);
  for (int i = 0; i < 200; ++i)
    hashInsert(h.get(), hashOwned(("n" + std::to_string(i)).c_str()), hashInteger(i));
  ASSERT_EQ(256u, h->size);
  for (int i = 199; i >= 1; --i) hashRemove(h.get(), HASH_OWNED, "n" + std::to_string(i));
  EXPECT_EQ(32u, h->size);
  EXPECT_EQ(1, h->entries);
  ASSERT_NE(nullptr, hashFind(h.get(), HASH_OWNED, "n0").entry);
}

class ReservedWords : public RunTest {};

TEST_F(ReservedWords, TableHoldsTheWordsAndTakesDefinedForAWhile) {
  const HashTable* words = src().reservedWords;
  ASSERT_NE(nullptr, words);
  EXPECT_EQ(64u, words->size);
  EXPECT_EQ(RESERVED_WORD_COUNT, words->entries);
  EXPECT_EQ(KW_WHILE, hashLookupInt(words, "wHiLe"));
  EXPECT_EQ(KW_NOT, hashLookupInt(words, "NOT"));
  EXPECT_EQ(0, hashLookupInt(words, "defined"));

  // Adding and removing "defined" for many conditions leaves the table as it was.
  int32_t used = words->usedBuckets;
  for (int i = 0; i < 40; ++i) {
    addDefinedKeyword(src());
    EXPECT_EQ(KW_DEFINED, hashLookupInt(words, "Defined"));
    removeDefinedKeyword(src());
    EXPECT_EQ(0, hashLookupInt(words, "defined"));
    EXPECT_EQ(64u, words->size);
    EXPECT_EQ(RESERVED_WORD_COUNT, words->entries);
    EXPECT_EQ(used, words->usedBuckets);
  }
  EXPECT_EQ(KW_PROTECTED, hashLookupInt(words, "protected"));
  EXPECT_EQ(KW_BY, hashLookupInt(words, "BY"));
}

}  // namespace
