// Image acquisition: a producer made from an image proxy delivers an image
// line by line, each line as one buffer per plane; a plane selection makes
// it deliver one channel only.
#pragma once

#include "Imported/anydict/AnyDict.h"

#include <memory>
#include <vector>

class SBS_TImageProxy;
struct SBS_TImageTicket;

struct ITK_TInkInfo
{
    int Dot_0 = 0;
    int Dot_100 = 255;
};

struct ITK_TPlaneInfo
{
    int bitsPerPlane = 8;
    // 1: the first pixel of a byte is its most significant bit (a TIFF fill
    // order of 1), so the bits of each byte are the reverse of the order
    // that holds it in bit 0; 0: it is already bit 0.
    int bitOrder = 1;
    bool hasInkInfo = false;
    ITK_TInkInfo inkInfo;
    int BitsPerPlane() const { return bitsPerPlane; }
};

struct ITK_TImageInfo
{
    int width = 0, height = 0;
    double extentX = 0, extentY = 0;
    int unit = 0; // as SBS_TUnit
    std::vector<ITK_TPlaneInfo> planes;
};

struct ITK_TDataInfo
{
    bool lineByLine = true;
};

class ITK_TProducerFlags
{
public:
    enum Flag {
        LineByLine = 1,
        Planar = 2
    };
    explicit ITK_TProducerFlags(int bits = 0) : bits_(bits) {}
    bool Contains(Flag f) const { return (bits_ & f) != 0; }
    int Bits() const { return bits_; }

private:
    int bits_;
};

// The lines delivered so far: the current line, one buffer per plane.
class ITK_TBufferList
{
public:
    int Line() const { return line_; }
    int NrPlanes() const { return int(planes_.size()); }
    int BytesPerPlane() const { return bytes_; }
    // Null for no such plane.
    const unsigned char* Plane(int index) const;

private:
    friend class ITK_TProducer;
    int line_ = -1;
    int bytes_ = 0;
    std::vector<std::vector<unsigned char>> planes_;
};

class ITK_TProducer
{
public:
    explicit ITK_TProducer(const SBS_TImageTicket& ticket);
    ~ITK_TProducer();
    ITK_TProducer(const ITK_TProducer&) = delete;
    ITK_TProducer& operator=(const ITK_TProducer&) = delete;

    // Settings read when the producer opens: "PlaneSelection" (integer).
    CStringKeyDict& Dictionary() { return dictionary_; }
    ITK_TProducerFlags Flags() const;
    void SetFlags(const ITK_TProducerFlags& flags) { flags_ = flags; }
    // Opens the file and the line buffers. 0, or -1 (file unreadable, plane
    // out of range, unsupported layout).
    int Open();
    // Advances to the next line. false at the end of the image or on a read
    // error (Failed() tells which).
    bool NextBuffer();
    bool Failed() const { return failed_; }
    ITK_TBufferList& Buffers() { return buffers_; }
    const ITK_TImageInfo& ImageInfo() const { return info_; }
    const ITK_TDataInfo& DataInfo() const { return data_; }

private:
    struct File;
    ITK_TImageInfo info_;
    ITK_TDataInfo data_;
    ITK_TProducerFlags flags_;
    CStringKeyDict dictionary_;
    ITK_TBufferList buffers_;
    std::string path_;
    std::unique_ptr<File> file_;
    int firstPlane_ = 0, planeCount_ = 0;
    bool failed_ = false;
};

// Initialises a producer with the given flags. 0, or -1 without producer.
int ITK_TProducerInit(ITK_TProducer* producer, const ITK_TProducerFlags& flags);

class ITK_TFactory
{
public:
    // A producer of the proxy's first image; null when it has none. The
    // caller deletes it.
    static ITK_TProducer* Create(const SBS_TImageProxy& proxy);
};

// The consumer side of a pipe from a producer: which image it draws from and
// how many planes flow through.
class ITK_TPipe
{
public:
    ITK_TPipe(const SBS_TImageTicket& ticket, int kind, int planes) : ticket_(&ticket), kind_(kind), planes_(planes) {}
    const SBS_TImageTicket* Ticket() const { return ticket_; }
    int Kind() const { return kind_; }
    int Planes() const { return planes_; }

private:
    const SBS_TImageTicket* ticket_;
    int kind_, planes_;
};

class ITK_TPipeFactory
{
public:
    ITK_TPipeFactory(const SBS_TImageTicket* ticket, int kind, int planes)
        : ticket_(ticket), kind_(kind), planes_(planes)
    {}
    // The pipe; null without a ticket. The caller deletes it.
    ITK_TPipe* Create() const { return ticket_ ? new ITK_TPipe(*ticket_, kind_, planes_) : nullptr; }

private:
    const SBS_TImageTicket* ticket_;
    int kind_, planes_;
};

// Module initialisation: checks once that the image reader it delivers
// through answers; true on success, and at once on every later call.
extern "C" bool __ZQ_INITIALIZATION_FUNCTION_intake__();
// How many times the initialisation has done its work (0 before it ran).
int ITK_InitializationCount();
