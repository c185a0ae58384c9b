// The reference file of a chart, read once.
#include "RirAreviLib/cgats/ChartReference.h"

#include "RirAreviLib/cgats/IT8ByteStream.h"
#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"

// Takes the file's bytes once and parses them twice, for the data record and for the header, so
// both describe the same content. A later stage shares that result while its file name still
// matches.
std::shared_ptr<const ChartReference> ChartReference::read(const std::string& path)
{
    std::string bytes;
    if (!RirAreviLib::it8::ByteStream::readAll(path.c_str(), bytes))
        throw eCannotOpenData;
    std::shared_ptr<ChartReference> reference(new ChartReference);
    reference->path_ = path;
    reference->data_.readText(bytes);
    IT8Data headerRecord;
    reference->header_ = headerRecord.readHeaderText(bytes, reference->headerValueLines_);
    return reference;
}

std::shared_ptr<const ChartReference> chartReference(const ChartParams& params)
{
    // Paths are compared as text, so another spelling of the same path is read again.
    if (params.reference && params.reference->path() == params.refDataName)
        return params.reference;
    return ChartReference::read(params.refDataName);
}
