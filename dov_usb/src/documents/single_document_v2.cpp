// One document at a time, on the older generation.
#include "base/values.h"
#include "documents/document_end.h"
#include "documents/document_list.h"
#include "documents/documents_v2.h"

namespace dov::usb {

PublicCode Doc_SingleDocHandleV2(DOV_DEVICE& device, uint8_t* id) {
    if (!id)
        return BadArgument(1);
    const DocumentPtr record = Documents().add();
    uint8_t fed = 0;
    const PublicCode result = Doc_WaitFeedV2(device, fed);
    // Copied on failure too. Doc_WaitFeedV2 leaves 0 if no id came, or if it has already freed a
    // document that stuck, and the record is then discarded below.
    record->id = *id = fed;
    if (result == DOV_ERR_DOUBLE_FEED)
        record->noteFault(FaultReason::Stopped);
    else if (result == DOV_ERR_NO_DOCUMENT)
        record->noteNoDocument();
    else if (!IsOneOf(result.value(), {DOV_ERR_OK, DOV_ERR_DOC_DONE}))
        record->noteFault(FaultReason::Handling);

    if (record->id == 0)
        DOV_TRY(Doc_DiscardUnfed(record));
    return result;
}

// Sorts results as Doc_SingleDocHandleV2 does for a double feed, but leaves the record unmarked on
// DOV_ERR_NO_DOCUMENT.
void Doc_NoteFeedFaultV2(DOV_DOC_RECORD& record, PublicCode fed) {
    if (fed == DOV_ERR_DOUBLE_FEED)
        record.noteFault(FaultReason::Stopped);
    else if (!IsOneOf(fed.value(), {DOV_ERR_OK, DOV_ERR_NO_DOCUMENT}))
        record.noteFault(FaultReason::Handling);
}

// An id of 0 is refused in Dev_SendSortV2, which also waits for the reader to be idle.
PublicCode Doc_SortDocumentV2(DOV_DEVICE& device, uint8_t id) {
    return Dev_SendSortV2(device, id);
}

PublicCode Doc_DocFreeV2(DOV_DEVICE& device, uint8_t id) {
    if (id == 0)
        return BadArgument(1);
    DocumentPtr record;
    DOV_TRY(Documents().find(id, record));
    // Comes first, so a failure here leaves the id in use on the reader.
    DOV_TRY(Doc_FreeRecord(device, record));
    return Dev_FreeDocumentV2(device, id);
}

} // namespace dov::usb
