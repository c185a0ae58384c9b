// Exceptions of a colour strategy (its advanced items): for one ink, an
// option of the library's list, explicit output-ink values in percent and
// optionally a measured Lab. They are kept in the strategy and written
// with it by TCMS_ColTransfSave. Every call accepts a null strategy and
// fails on it (counts 0, indices -1, statuses non-zero).
#pragma once

struct TColTransf;

namespace TCMS {
// The library's options for an exception. Every exception offers these,
// in this order: 0, 4, 6, 8, 9, 10, 12, 13. An exception whose ink belongs
// to a spot-colour library with conversion tables
// (TCMS_ColTransfGetForPantoneOptions) lists the library's first table as
// the text of option 13 and its other tables after it, each also option 13.
using ColTransfInkOption = int;
} // namespace TCMS

int TCMS_ColTransfAdvItemGetCount(const TColTransf* strategy);
// The index of the ink's exception (names compared without regard to
// case), or -1.
int TCMS_ColTransfAdvItemGetInkIndex(const TColTransf* strategy, const char* inkName, const char* bookName);
// Copies the names into 256-byte buffers; 0 on success.
int TCMS_ColTransfAdvItemGetInkName(const TColTransf* strategy, int index, char* inkName);
int TCMS_ColTransfAdvItemGetBookName(const TColTransf* strategy, int index, char* bookName);
// Inserts an exception at index (0..count) with the option at position
// optionPosition and count values (percent, may be null) and an optional
// measured Lab; 0 on success, non-zero for a bad index, an ink that
// already has one, or names that cannot be stored.
int TCMS_ColTransfAdvItemAdd(TColTransf* strategy, int index, const char* inkName, const char* bookName,
                             int optionPosition, int count, const double* values, const double* measuredLab);
int TCMS_ColTransfAdvItemChange(TColTransf* strategy, int index, const char* inkName, const char* bookName,
                                int optionPosition, int count, const double* values, const double* measuredLab);
int TCMS_ColTransfAdvItemDelete(TColTransf* strategy, int index);
// The library option of the exception; -1 for a bad index.
TCMS::ColTransfInkOption TCMS_ColTransfAdvItemGetOption(const TColTransf* strategy, int index);
// The option texts of the exception (valid until the next call on the
// same thread); null for a bad index.
const char* const* TCMS_ColTransfAdvItemGetOptionList(const TColTransf* strategy, int index, int* count);
// The position of the exception's option in its list; -1 for a bad index.
int TCMS_ColTransfAdvItemGetOptionGUI(const TColTransf* strategy, int index);
// The first position of a library option in the exception's list; -1 when
// the list does not offer it.
int TCMS_ColTransfAdvItemMapOption(const TColTransf* strategy, int index, TCMS::ColTransfInkOption option);
// The stored values (percent) into values, as many as were stored; 0 on
// success.
int TCMS_ColTransfAdvItemGetValues(const TColTransf* strategy, int index, double* values);
// 0 with the measured Lab, non-zero when the exception has none.
int TCMS_ColTransfAdvItemGetMeasuredLab(const TColTransf* strategy, int index, double* lab);
