// The chained hash table: djb2 hashing, chains linked at their head, and a resize check
// every few operations that doubles or halves the bucket array.
#include "source/hash.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Checks after a resize happen on every (interval + 1)-th counted operation; the interval
// is a sixteenth of the size, but at least this.
constexpr int32_t RESIZE_CHECK_MIN_INTERVAL = 16;

// An allocation failure in the table is not recoverable: the run ends like a failed
// assertion that names the allocation.
void checkAllocation(const void* block, const char* expression) {
  if (block) return;
  std::fprintf(stderr, "Assertion failed: %s\n", expression);
  std::abort();
}

unsigned char upper(unsigned char c) { return hashFoldCase(c); }

uint32_t hashFolded(std::string_view key) {
  uint32_t h = HASH_SEED;
  for (char c : key) h = hashStep(h, upper(static_cast<unsigned char>(c)));
  return h;
}

uint32_t hashExact(std::string_view key) {
  uint32_t h = HASH_SEED;
  for (char c : key) h = hashStep(h, static_cast<unsigned char>(c));
  return h;
}

// A miss still returns the hash and bucket, which hashInsert uses to link a new entry. The mask
// works as a modulo only while the size is a power of two: with 64 buckets, hash 133 gives 133 &
// 63 = 5.
HashFound findHashed(const HashTable* h, uint8_t keyTag, std::string_view key, uint32_t hash) {
  HashFound found{};
  found.hash = hash;
  found.bucket = found.hash & (h->size - 1);
  for (HashEntry* t = h->tab[found.bucket]; t; t = t->next) {
    // The tag is part of the key, so equal text under another tag is a different entry. Comparing
    // the stored hashes first spares most string comparisons.
    if (t->key.tag == keyTag && t->hash == found.hash && h->compare(t->key.u.string, key) == 0) {
      found.entry = t;
      return found;
    }
    found.previous = t;
  }
  found.previous = nullptr;
  return found;
}

// Returns 0 on a match. The stored text ends at its NUL, the key at its length: stored "abc"
// against key "ab" passes the loop and returns 'c', while stored "ab" against "abc" stops at the
// NUL with a negative result.
int compareFolded(const char* stored, std::string_view key) {
  for (char k : key) {
    int a = upper(static_cast<unsigned char>(*stored)), b = upper(static_cast<unsigned char>(k));
    if (a != b || a == 0) return a - b;
    ++stored;
  }
  return static_cast<unsigned char>(*stored);
}

int compareExact(const char* stored, std::string_view key) {
  for (char k : key) {
    int a = static_cast<unsigned char>(*stored), b = static_cast<unsigned char>(k);
    if (a != b || a == 0) return a - b;
    ++stored;
  }
  return static_cast<unsigned char>(*stored);
}

HashEntry** allocateBuckets(uint32_t size) {
  auto** tab = static_cast<HashEntry**>(std::calloc(size, sizeof(HashEntry*)));
  checkAllocation(tab, "h->tab");
  return tab;
}

// Only a HASH_OWNED string is copied. Any other datum is stored as given, so a string it points to
// must outlive the entry.
void storeDatum(HashDatum* d, const HashDatum& source) {
  *d = source;
  if (source.tag == HASH_OWNED) {
    size_t length = std::strlen(source.u.string);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    checkAllocation(copy, "d->u.string");
    std::memcpy(copy, source.u.string, length + 1);
    d->u.string = copy;
  }
}

void freeDatum(HashDatum* d) {
  if (d->tag == HASH_OWNED) std::free(const_cast<char*>(d->u.string));
  d->u.string = nullptr;
}

// Links an entry at the head of its bucket, counting a bucket that was empty.
void linkEntry(HashTable* h, HashEntry* t, uint32_t bucket) {
  // This must come before the new head is stored, since afterwards the bucket is never empty.
  if (!h->tab[bucket]) ++h->usedBuckets;
  t->next = h->tab[bucket];
  h->tab[bucket] = t;
  ++h->entries;
}

enum class Direction { GROW, SHRINK };

// Insertions and removals advance the same counter, but not while the table is empty. With 1024
// buckets the interval is 64, so the 65th counted call looks at the load.
void resizeCheck(HashTable* h, Direction direction) {
  if (h->entries == 0 || h->usedBuckets == 0) return;
  int32_t interval = static_cast<int32_t>(h->size / 16);
  if (interval < RESIZE_CHECK_MIN_INTERVAL) interval = RESIZE_CHECK_MIN_INTERVAL;
  if (++h->opsSinceCheck <= interval) return;
  h->opsSinceCheck = 0;

  uint32_t entries = static_cast<uint32_t>(h->entries);
  uint32_t newSize;
  // With 64 buckets, growth needs at least 64 + 6 = 70 entries.
  if (direction == Direction::GROW && entries >= h->size + h->size / 10) {
    newSize = h->size * 2;
  } else if (direction == Direction::SHRINK && entries <= h->size - h->size / 10) {
    newSize = h->size / 2;
  } else {
    return;
  }
  // The table never shrinks below its initial size. A doubling that wraps to 0 is refused here
  // too.
  if (newSize < HASH_INITIAL_SIZE || newSize == h->size) return;

  HashEntry** old = h->tab;
  uint32_t oldSize = h->size;
  h->tab = allocateBuckets(newSize);
  h->size = newSize;
  // linkEntry counts every entry again during the move, so both counters restart at zero.
  h->entries = 0;
  h->usedBuckets = 0;
  for (uint32_t i = 0; i < oldSize; ++i) {
    for (HashEntry* t = old[i]; t;) {
      // linkEntry overwrites t->next, so the rest of the old chain must be saved first.
      HashEntry* next = t->next;
      linkEntry(h, t, t->hash & (newSize - 1));
      t = next;
    }
  }
  std::free(old);
}

}  // namespace

HashTable* hashCreate(uint32_t flags) {
  auto* h = static_cast<HashTable*>(std::calloc(1, sizeof(HashTable)));
  checkAllocation(h, "h");
  h->tab = allocateBuckets(HASH_INITIAL_SIZE);
  h->size = HASH_INITIAL_SIZE;
  bool folded = (flags & HASH_CASE_INSENSITIVE) != 0;
  // Both functions must follow the same case rule: keys that compare equal but hash differently
  // would land in different buckets and not be found.
  h->compare = folded ? compareFolded : compareExact;
  h->hashOf = folded ? hashFolded : hashExact;
  h->flags = flags;
  return h;
}

void hashDestroy(HashTable* h) {
  for (uint32_t i = 0; i < h->size; ++i) {
    for (HashEntry* t = h->tab[i]; t;) {
      HashEntry* next = t->next;
      freeDatum(&t->key);
      freeDatum(&t->value);
      std::free(t);
      t = next;
    }
  }
  std::free(h->tab);
  std::free(h);
}

HashFound hashFind(const HashTable* h, uint8_t keyTag, std::string_view key) {
  return findHashed(h, keyTag, key, h->hashOf(key));
}

int hashInsert(HashTable* h, HashDatum key, HashDatum value) {
  // The resize has to precede the lookup, because a bucket index is valid only for the current
  // size.
  resizeCheck(h, Direction::GROW);
  std::string_view text = key.u.string;
  HashFound found{};
  // Without a lookup found.entry stays null, so an equal key gets an entry of its own.
  if (h->flags & HASH_DUPLICATES) {
    found.hash = h->hashOf(text);
    found.bucket = found.hash & (h->size - 1);
  } else {
    found = hashFind(h, key.tag, text);
  }
  HashEntry* t = found.entry;
  if (t) {
    // The old strings are freed before the new ones are copied, so key and value must not point
    // into them.
    freeDatum(&t->key);
    freeDatum(&t->value);
  } else {
    t = static_cast<HashEntry*>(std::calloc(1, sizeof(HashEntry)));
    checkAllocation(t, "t");
    t->hash = found.hash;
    linkEntry(h, t, found.bucket);
  }
  storeDatum(&t->key, key);
  storeDatum(&t->value, value);
  return 1;
}

int hashRemove(HashTable* h, uint8_t keyTag, std::string_view key) {
  HashFound found = hashFind(h, keyTag, key);
  HashEntry* t = found.entry;
  if (!t) return 0;
  --h->entries;
  if (found.previous) {
    found.previous->next = t->next;
  } else {
    h->tab[found.bucket] = t->next;
    // The bucket becomes empty only when the removed entry was both its head and its last.
    if (!t->next) --h->usedBuckets;
  }
  freeDatum(&t->key);
  freeDatum(&t->value);
  std::free(t);
  // Runs after unlinking, since a resize would make found.bucket and found.previous stale.
  resizeCheck(h, Direction::SHRINK);
  return 1;
}

int32_t hashLookupInt(const HashTable* h, std::string_view key, uint8_t keyTag) {
  return hashLookupIntHashed(h, key, h->hashOf(key), keyTag);
}

// The hash must be what h->hashOf gives for this key, folded if the table ignores case. A result
// of 0 can mean a missing key, a value that is no integer, or a stored 0.
int32_t hashLookupIntHashed(const HashTable* h, std::string_view key, uint32_t hash, uint8_t keyTag) {
  HashFound found = findHashed(h, keyTag, key, hash);
  if (!found.entry || found.entry->value.tag != HASH_INTEGER) return 0;
  return found.entry->value.u.integer;
}
