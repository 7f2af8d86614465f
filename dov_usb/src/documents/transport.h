// A document's way through the newer reader: fed, read, released to its pocket, freed.
#pragma once

#include "documents/document_record.h"

namespace dov::usb {

inline constexpr Milliseconds kFeedWait = 3s;
inline constexpr Milliseconds kEjectWait = 6s;

struct FedDocument {
    uint8_t id = 0;
    bool unitFlag = false;
};

// The id is set as soon as the reader has given one, also when the feed then fails.
DOV_STATUS Doc_Feed(DOV_DEVICE& device, FedDocument& fed, Milliseconds limit);

// Enters a feed in the record, with the reader's status and decode register from before it.
void Doc_NoteFeed(DOV_DOC_RECORD& record, const FedDocument& fed, const ReaderStatus& status,
                  const DecodeBlock& decode);

// How long the reading may take when the caller has set no limit.
Milliseconds Doc_UsualReadWait(const DOV_DEVICE& device, const DocumentFacts& document);

// DOV_ST_DOC_DONE is a success, and fills `block` as DOV_ST_OK does. It and DOV_ST_NO_DOCUMENT are
// noted in the record.
DOV_STATUS Doc_WaitForRead(DOV_DEVICE& device, DOV_DOC_RECORD& record, DocumentBlock& block,
                           Milliseconds limit);

constexpr bool WasRead(DOV_STATUS status) {
    return status == DOV_ST_OK || status == DOV_ST_DOC_DONE;
}

// Sends on a document that the work mode holds in the path.
DOV_STATUS Doc_Release(DOV_DEVICE& device, uint8_t id);

// Waits until the document has left the path, then gives its id back to the reader.
DOV_STATUS Doc_FreeOnDevice(DOV_DEVICE& device, uint8_t id, Milliseconds limit);

} // namespace dov::usb
