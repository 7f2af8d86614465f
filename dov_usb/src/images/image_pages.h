// Waiting for a document's images, and reading them out of the reader.
#pragma once

#include "base/poll.h"
#include "device/device.h"
#include "images/kinds.h"

#include <functional>

namespace dov::usb {

// How long the reader may take over a codeline or an image, unless the caller has said otherwise.
inline constexpr Milliseconds kResultWait = 5s;

// Leaves the images' size, orientation and resampling in `block`.
DOV_STATUS Dev_WaitImageReady(DOV_DEVICE& device, uint8_t id, DocumentBlock& block,
                              Milliseconds limit);

// A step of every wait for a document: the reader's error, when the block shows a fault.
DOV_STATUS Dev_CheckDocumentFault(DOV_DEVICE& device, const DocumentBlock& block);

struct PageRequest {
    uint8_t id;
    ImageKind kind;
    size_t scanLines;
    size_t lineBytes; // of a scan line with all its planes
};

// Where the next chunk, of `size` bytes and whole scan lines, is to go.
using ChunkBuffer = std::function<std::span<uint8_t>(size_t size)>;
using ChunkSink = std::function<void(std::span<uint8_t> chunk)>;

// Reads an image's page, one thread at a time. DOV_ST_NO_IMAGE when the document has no such
// image, DOV_ST_IMAGE_EMPTY when the reader delivers less than it has announced.
DOV_STATUS Img_ReadPage(DOV_DEVICE& device, const DocumentInfo& info, const PageRequest& request,
                        const ChunkBuffer& nextBuffer, const ChunkSink& received);

} // namespace dov::usb
