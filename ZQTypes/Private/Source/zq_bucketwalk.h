// The walk of both hashed containers' cursors (dictionary and tree): entries
// chained per bucket, visited bucket 0 upwards and along each chain. A cursor
// keeps its own position and checks its own use; the walk moves it.
#pragma once

#include <cstdint>

template <class Entry>
struct ZQ_TBucketWalk
{
    // The container's buckets as they are now, and the cursor's position.
    Entry* const* buckets;
    uint32_t bucketCount;
    uint32_t& bucket;
    Entry*& current;
    bool& beforeFirst;
    bool& afterLast;

    void First()
    {
        for (uint32_t b = 0; b < bucketCount; ++b)
            if (buckets[b]) {
                bucket = b;
                current = buckets[b];
                beforeFirst = afterLast = false;
                return;
            }
        current = nullptr;
        beforeFirst = afterLast = true;
    }

    void Next()
    {
        if (afterLast)
            return;
        if (beforeFirst)
            return First();
        if (current && current->next) {
            current = current->next;
            return;
        }
        for (uint32_t b = bucket + 1; b < bucketCount; ++b)
            if (buckets[b]) {
                bucket = b;
                current = buckets[b];
                return;
            }
        current = nullptr;
        afterLast = true;
    }

    void Previous()
    {
        if (beforeFirst)
            return;
        if (afterLast)
            return Last();
        Entry* head = buckets[bucket];
        if (head != current) {
            Entry* e = head;
            while (e && e->next != current)
                e = e->next;
            current = e;
            return;
        }
        for (uint32_t b = bucket; b > 0; --b) {
            Entry* e = buckets[b - 1];
            if (e) {
                while (e->next)
                    e = e->next;
                bucket = b - 1;
                current = e;
                return;
            }
        }
        current = nullptr;
        beforeFirst = true;
    }

    void Last()
    {
        for (uint32_t b = bucketCount; b > 0; --b) {
            Entry* e = buckets[b - 1];
            if (e) {
                while (e->next)
                    e = e->next;
                bucket = b - 1;
                current = e;
                beforeFirst = afterLast = false;
                return;
            }
        }
        current = nullptr;
        beforeFirst = afterLast = true;
    }
};
