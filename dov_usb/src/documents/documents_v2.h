// The older generation's documents: feed, codeline, raw images, sort and free. Every worker returns
// a public code.
#pragma once

#include "documents/document_record.h"

#include <optional>
#include <span>
#include <string_view>

namespace dov::usb {

// The reader's error byte as a public code. Bit 1 is a double feed at a feed, and plain 2 at a
// sort.
PublicCode Dev_ReaderErrorCodeV2(uint8_t error, PublicCode doubleFeed);

// Waits up to 3 s for the document to leave the path, then frees it on the reader.
PublicCode Dev_FreeDocumentV2(DOV_DEVICE& device, uint8_t id);
// Waits up to 3 s for the reader to hold a document, then lets it go on.
PublicCode Dev_SendSortV2(DOV_DEVICE& device, uint8_t id);

// Checks the reader and its pockets' stops, feeds one document and waits for it to be read. `id`
// is 0 until the reader gives one.
PublicCode Doc_WaitFeedV2(DOV_DEVICE& device, uint8_t& id);

// Notes in the record why a feed of the runs failed: a double feed stopped the document, and any
// other failure but an empty hopper is one of its handling.
void Doc_NoteFeedFaultV2(DOV_DOC_RECORD& record, PublicCode fed);

// The codeline, cut to `*size` - 1 characters; `*size` receives the length copied. 0, 5, 7, 9,
// 11, 1003 or 200.
PublicCode Dev_ReceiveCodelineV2(DOV_DEVICE& device, uint8_t id, char* text, uint32_t* size);

// Whether that result came with a codeline: 0, or 5 and 7 for one with rejects or empty.
bool Doc_HoldsCodelineV2(PublicCode received);

// The codeline flags of the fonts that the decode register selects; 0 when it cannot be read.
uint32_t Dev_GetDecodeFlagsV2(DOV_DEVICE& device);

// Keeps a codeline in the document's record with its flags, and tells the image-quality library.
void Doc_KeepCodelineV2(DOV_DEVICE& device, DOV_DOC_RECORD& record, std::string_view text);

// A data page, with the image selectors in place of their pages.
DOV_STATUS Dev_ReadDataPageV2(DOV_DEVICE& device, uint8_t page, uint8_t ext,
                              std::span<uint8_t> buffer, size_t* received = nullptr);

// A raw image as a QR buffer: its header and the reader's samples. Without a capacity the caller
// vouches for 3088 bytes and the samples rounded up to 512; with one, a buffer too small gives
// 1025. `size` receives the QR's size.
PublicCode Dev_ReceiveImageV2(DOV_DEVICE& device, uint8_t selector, uint8_t id, uint8_t* buffer,
                              std::optional<size_t> capacity, uint32_t& size);

// The exports' bodies.
PublicCode Doc_SingleDocHandleV2(DOV_DEVICE& device, uint8_t* id);
PublicCode Doc_SortDocumentV2(DOV_DEVICE& device, uint8_t id);
PublicCode Doc_DocFreeV2(DOV_DEVICE& device, uint8_t id);
PublicCode Doc_ReceiveCodelineV2(DOV_DEVICE& device, uint8_t id, char* text, uint32_t* size);
PublicCode Doc_ReceiveImageV2(DOV_DEVICE& device, uint8_t selector, uint8_t id, void* buffer,
                              uint32_t* size);

} // namespace dov::usb
