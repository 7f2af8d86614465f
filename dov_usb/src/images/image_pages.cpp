#include "images/image_pages.h"

#include <algorithm>

namespace dov::usb {
namespace {

constexpr size_t kMaxChunk = 0x300000;

// From firmware level 119 the reader lists the images that it has, and is told before each.
DOV_STATUS Prepare(DOV_DEVICE& device, const DocumentInfo& info, const PageRequest& request) {
    if (device.firmwareLevel < 119 || IsStrip(request.kind))
        return DOV_ST_OK;
    if (!Dev_IsImageKindEnabled(request.kind, info))
        return DOV_ST_NO_IMAGE;
    return Usb_Document(device.link, DocumentAction::PrepareImages, request.id);
}

} // namespace

DOV_STATUS Dev_CheckDocumentFault(DOV_DEVICE& device, const DocumentBlock& block) {
    ReaderStatus status;
    return block.state == DocState::Fault ? Dev_ReadStatus(device, status) : DOV_ST_OK;
}

DOV_STATUS Dev_WaitImageReady(DOV_DEVICE& device, uint8_t id, DocumentBlock& block,
                              Milliseconds limit) {
    const Polling polling{.every = 100ms, .limit = limit, .onTimeout = DOV_ST_IMAGE_TIMEOUT};
    return PollUntil(polling, [&]() -> PollResult {
        DOV_TRY(Reg_ReadDocument(device, Register::DocumentImages, id, block));
        if (block.images == ImageState::Ready)
            return DOV_ST_OK;
        if (block.images == ImageState::None)
            return DOV_ST_NO_IMAGE;
        DOV_TRY(Dev_CheckDocumentFault(device, block));
        return kKeepWaiting;
    });
}

DOV_STATUS Img_ReadPage(DOV_DEVICE& device, const DocumentInfo& info, const PageRequest& request,
                        const ChunkBuffer& nextBuffer, const ChunkSink& received) {
    const std::optional<Page>& page = TraitsOf(request.kind).page;
    if (!page || request.lineBytes == 0 || request.lineBytes > kMaxChunk)
        return DOV_ST_BAD_VALUE;

    // Preparing rewinds the document's pages, so it must not fall into another thread's reading.
    const std::lock_guard lock(device.receptionLock);
    DOV_TRY(Prepare(device, info, request));
    for (size_t linesLeft = request.scanLines; linesLeft > 0;) {
        const size_t lines = std::min(linesLeft, kMaxChunk / request.lineBytes);
        const std::span<uint8_t> chunk = nextBuffer(lines * request.lineBytes);
        size_t size = 0;
        DOV_TRY(Usb_ReadData(device.link, *page, request.id, chunk, &size));
        if (size != chunk.size())
            return DOV_ST_IMAGE_EMPTY;
        received(chunk);
        linesLeft -= lines;
    }
    return DOV_ST_OK;
}

} // namespace dov::usb
