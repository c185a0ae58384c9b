// The process-wide table of packed-class indices: a class entered here is
// packed as one index byte instead of its name. The value types' class
// initialisers fill it (64 ZQ_TAny, 65 ZQ_TString, 66 ZQ_TFileInfo, 67 ZQ_TURL,
// 68 ZQ_TUserInfo, 69 ZQ_TDict, 70 ZQ_TArray, 71 ZQ_TList, 72 ZQ_TTime,
// 73 ZQ_TTree); the data stream reads and writes through it.
#pragma once

#include <cstdint>

class ZQ_TClassInfo;

// Stores the record at index modulo 256, replacing what was there; gives the record.
ZQ_TClassInfo* zq_SetPackedClass(uint32_t index, ZQ_TClassInfo* record);
// The record at the index, or null.
ZQ_TClassInfo* zq_GetPackedClass(uint8_t index);
// The index of the record, or -1 when it has none.
int zq_GetPackedIndex(const ZQ_TClassInfo* record);
// The highest index holding the record, or -1: the one a stream packs.
int zq_GetPackedIndexFromTop(const ZQ_TClassInfo* record);
// Bumped by every store: an index found while it had one value still holds
// while it has not moved.
uint64_t zq_PackedClassStores();
