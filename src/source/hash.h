// A small chained hash table with text keys and tagged values. The compiler keeps one
// instance: the reserved-word table of the lexer.
#pragma once

#include <cstdint>
#include <string_view>

// What a datum holds; the key and the value of an entry carry their own tags.
enum HashTag : uint8_t {
  HASH_BORROWED = 1,  // a text owned by the caller
  HASH_INTEGER = 2,   // a 32-bit integer
  HASH_OWNED = 4,     // a private copy of a text, made when stored, freed when overwritten or removed
};

// Table flags.
constexpr uint32_t HASH_CASE_INSENSITIVE = 0x1;  // keys fold to upper case for hashing and comparing
constexpr uint32_t HASH_DUPLICATES = 0x2;        // insert never looks for an existing entry

constexpr uint32_t HASH_INITIAL_SIZE = 32;  // buckets of a new table; no table shrinks below it

struct HashDatum {
  union {
    const char* string;  // HASH_BORROWED and HASH_OWNED (NUL-terminated)
    int32_t integer;     // HASH_INTEGER
  } u;
  uint8_t tag;
};

inline HashDatum hashBorrowed(const char* text) {
  HashDatum d{};
  d.u.string = text;
  d.tag = HASH_BORROWED;
  return d;
}
// The text is copied when the datum is stored.
inline HashDatum hashOwned(const char* text) {
  HashDatum d{};
  d.u.string = text;
  d.tag = HASH_OWNED;
  return d;
}
inline HashDatum hashInteger(int32_t value) {
  HashDatum d{};
  d.u.integer = value;
  d.tag = HASH_INTEGER;
  return d;
}

struct HashEntry {
  HashEntry* next;  // next entry in the same bucket
  uint32_t hash;    // full hash of the key; the bucket is hash & (size - 1)
  HashDatum key;
  HashDatum value;
};

struct HashTable {
  int (*compare)(const char* stored, std::string_view key);  // 0 when equal
  uint32_t (*hashOf)(std::string_view key);
  uint32_t flags;
  uint32_t size;  // buckets, a power of two
  int32_t entries;
  int32_t usedBuckets;    // buckets whose chain is not empty
  int32_t opsSinceCheck;  // insert and remove calls since the last resize check
  HashEntry** tab;        // `size` chain heads
};

// Where a key was found: the entry (or null), the entry before it in its chain (null at
// the head), the bucket and the full hash.
struct HashFound {
  HashEntry* entry;
  HashEntry* previous;
  uint32_t bucket;
  uint32_t hash;
};

// The hash of a key, one character at a time (djb2): start from HASH_SEED and add each
// character with hashStep, folded to upper case first for a case-insensitive table. A caller
// that reads a key character by character can so have its hash when the key is complete.
constexpr uint32_t HASH_SEED = 5381;
inline uint32_t hashStep(uint32_t hash, unsigned char c) { return hash * 33 + c; }
inline unsigned char hashFoldCase(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

// A new empty table of HASH_INITIAL_SIZE buckets.
HashTable* hashCreate(uint32_t flags);
// Frees the entries, their owned texts, the buckets and the table.
void hashDestroy(HashTable* h);
// Stores key (a text datum) and value. An existing key is reused unless duplicates are
// allowed: its owned texts are freed and the new value replaces the old one. Returns 1.
int hashInsert(HashTable* h, HashDatum key, HashDatum value);
// Removes the entry with that key; 1 if one was removed, 0 if none was found.
int hashRemove(HashTable* h, uint8_t keyTag, std::string_view key);
// The integer value stored under the key, 0 when the key is absent.
int32_t hashLookupInt(const HashTable* h, std::string_view key, uint8_t keyTag = HASH_OWNED);
// The same with the key's hash known already (as the table's own hashing gives it).
int32_t hashLookupIntHashed(const HashTable* h, std::string_view key, uint32_t hash, uint8_t keyTag = HASH_OWNED);
// The search shared by the operations above: a key matches when its tag, its full hash
// and its text are equal.
HashFound hashFind(const HashTable* h, uint8_t keyTag, std::string_view key);
